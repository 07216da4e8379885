/*
 * Puts the player on the session bus as an MPRIS media player and lets a second copy hand its
 * files to the one already running. Register claims an object path and a bus name; handleMessage
 * then answers the calls that arrive, turning them into button commands for the window or calls on
 * the requests. State comes back through one callback: property reads ask it afresh, while
 * Announce compares it with the last announced snapshot and signals the differences. The hand-over
 * functions are the calling end of the same object and need no registered service.
 */
#include "platform/shell/media_player_service.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include "platform/app.h"
#include "platform/message_map.h"
#include "platform/window_painted.h"
#include "platform/wnd.h"

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
// Both the root interface's name and the prefix of the bus names. Register and HandToRunningPlayer
// each append a dot and the player's name, and must do it alike for a running copy to be found.
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// More than the media window's position reports lag behind its clock.
constexpr qint64 kJumpMs = 1500;

// The player's own door for a second copy started with files: hand them over and step aside.
const QString kHandOver = QStringLiteral("org.hollowmere.Ondelle");
// How long a second copy waits for the answer. The running player replies only after its open
// request and Raise have returned, so the time they take counts too.
constexpr int kHandOverWaitMs = 5000;

// Description only; nothing dispatches from it. A method added here also needs its branch in
// handleMessage, and a property its entry in the property maps, with a value of the declared type:
// "x" is a 64-bit integer, hence the qlonglong casts.
const char kInterfaces[] = R"(<interface name="org.mpris.MediaPlayer2">
  <method name="Raise"/><method name="Quit"/>
  <property name="CanQuit" type="b" access="read"/><property name="CanRaise" type="b" access="read"/>
  <property name="HasTrackList" type="b" access="read"/><property name="Identity" type="s" access="read"/>
  <property name="DesktopEntry" type="s" access="read"/>
  <property name="SupportedUriSchemes" type="as" access="read"/>
  <property name="SupportedMimeTypes" type="as" access="read"/>
</interface>
<interface name="org.mpris.MediaPlayer2.Player">
  <method name="Next"/><method name="Previous"/><method name="Pause"/><method name="PlayPause"/>
  <method name="Stop"/><method name="Play"/>
  <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
  <method name="SetPosition"><arg name="TrackId" type="o" direction="in"/><arg name="Position" type="x" direction="in"/></method>
  <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
  <signal name="Seeked"><arg name="Position" type="x"/></signal>
  <property name="PlaybackStatus" type="s" access="read"/><property name="LoopStatus" type="s" access="readwrite"/>
  <property name="Rate" type="d" access="read"/><property name="Shuffle" type="b" access="readwrite"/>
  <property name="Metadata" type="a{sv}" access="read"/><property name="Volume" type="d" access="readwrite"/>
  <property name="Position" type="x" access="read"/><property name="MinimumRate" type="d" access="read"/>
  <property name="MaximumRate" type="d" access="read"/><property name="CanGoNext" type="b" access="read"/>
  <property name="CanGoPrevious" type="b" access="read"/><property name="CanPlay" type="b" access="read"/>
  <property name="CanPause" type="b" access="read"/><property name="CanSeek" type="b" access="read"/>
  <property name="CanControl" type="b" access="read"/>
</interface>
<interface name="org.hollowmere.Ondelle">
  <method name="Open"><arg name="Paths" type="as" direction="in"/></method>
</interface>
)";

// The switch has no default, so a compiler can warn when a new status is left out; a value outside
// the enum still reads as "Stopped". LoopName is built the same way.
QString StatusName(MediaPlayerState::Status status) {
    switch (status) {
        case MediaPlayerState::kPlaying: return QStringLiteral("Playing");
        case MediaPlayerState::kPaused: return QStringLiteral("Paused");
        case MediaPlayerState::kStopped: break;
    }
    return QStringLiteral("Stopped");
}

QString LoopName(MediaPlayerState::Loop loop) {
    switch (loop) {
        case MediaPlayerState::kLoopTrack: return QStringLiteral("Track");
        case MediaPlayerState::kLoopPlaylist: return QStringLiteral("Playlist");
        case MediaPlayerState::kLoopNone: break;
    }
    return QStringLiteral("None");
}

// D-Bus wants an object path here, not a number: track 3 becomes "/org/ondelle/Track/3", and a
// negative track means there is none. Clients send the id back with SetPosition, which compares it
// with the current one.
QDBusObjectPath TrackId(const MediaPlayerState& state) {
    return QDBusObjectPath(state.track < 0 ? QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")
                                           : QString("/org/ondelle/Track/%1").arg(state.track));
}

// A track whose length is not positive can't be sought in. Seek also relies on this: its clamp
// needs an upper bound that is not below 0.
bool CanSeek(const MediaPlayerState& state) { return state.track >= 0 && state.lengthMs > 0; }

QVariantMap Metadata(const MediaPlayerState& state) {
    QVariantMap metadata;
    metadata["mpris:trackid"] = QVariant::fromValue(TrackId(state));
    if (state.track < 0) return metadata;
    metadata["xesam:title"] = QString::fromUtf8(state.title.c_str());
    // MPRIS counts in microseconds. The value is widened before the multiplication because 40
    // minutes, 2,400,000 ms, makes 2,400,000,000, more than a 32-bit integer holds.
    metadata["mpris:length"] = qlonglong(state.lengthMs) * 1000;
    if (!state.path.empty()) metadata["xesam:url"] = QUrl::fromLocalFile(QFile::decodeName(state.path.c_str())).toString(QUrl::FullyEncoded);
    return metadata;
}

// The index alone is not enough: another file may take the same place in the list, or the length
// may change while the track stays. Either counts as a new track, so Metadata is announced again
// and no jump is worked out from the old position.
bool SameTrack(const MediaPlayerState& a, const MediaPlayerState& b) {
    return a.track == b.track && a.title == b.title && a.path == b.path && a.lengthMs == b.lengthMs;
}

}  // namespace

// The object the bus calls. It holds the callbacks into the player and the snapshot the desktop
// was last given, and it must stay at one address while registered, because the bus and the
// window's watcher both keep a pointer to it.
struct CMediaPlayerService::Impl : QDBusVirtualObject {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QString busName;
    QString identity;
    QString desktopEntry;
    QStringList mimeTypes;
    // Not owned. When it is watched it must outlive this object, whose destructor calls it to take
    // the watcher off.
    CWnd* window = nullptr;
    MediaPlayerCommands commands;
    MediaPlayerRequests requests;
    std::function<MediaPlayerState()> state;
    // What the desktop was last told. Its position belongs to the moment sinceAnnounced was last
    // restarted, so the two have to be updated together.
    MediaPlayerState announced;
    QElapsedTimer sinceAnnounced;
    bool announcing = false;  // an announcement is on its way
    bool watching = false;    // of the window's messages

    // The watcher goes first, since it holds a bare pointer to this object. An empty bus name
    // means that Register did not finish and has left nothing on the bus to take back.
    ~Impl() override {
        if (watching) window->WatchMessages({});
        if (busName.isEmpty()) return;
        bus.unregisterObject(kPath);
        bus.unregisterService(busName);
    }

    QString introspect(const QString&) const override { return QString::fromLatin1(kInterfaces); }

    // Qt leaves a virtual object's introspection to the object, standard interfaces and all.
    static QString Introspection() {
        return QStringLiteral(
                   "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n"
                   "<interface name=\"org.freedesktop.DBus.Introspectable\">\n"
                   "  <method name=\"Introspect\"><arg name=\"xml_data\" type=\"s\" direction=\"out\"/></method>\n"
                   "</interface>\n<interface name=\"org.freedesktop.DBus.Properties\">\n"
                   "  <method name=\"Get\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
                   "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"out\"/></method>\n"
                   "  <method name=\"GetAll\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
                   "<arg name=\"values\" type=\"a{sv}\" direction=\"out\"/></method>\n"
                   "  <method name=\"Set\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
                   "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"in\"/></method>\n"
                   "  <signal name=\"PropertiesChanged\"><arg name=\"interface_name\" type=\"s\"/>"
                   "<arg name=\"changed_properties\" type=\"a{sv}\"/><arg name=\"invalidated_properties\" type=\"as\"/></signal>\n"
                   "</interface>\n") +
               QString::fromLatin1(kInterfaces) + QStringLiteral("</node>\n");
    }

    QVariantMap RootProperties() const {
        // Only the Close button ends the player.
        return {{"CanQuit", false},
                {"CanRaise", bool(requests.raise)},
                {"HasTrackList", false},
                {"Identity", identity},
                {"DesktopEntry", desktopEntry},
                {"SupportedUriSchemes", QStringList{QStringLiteral("file")}},
                {"SupportedMimeTypes", mimeTypes}};
    }

    // All values come from one snapshot, so a GetAll can't mix two moments. Volume goes from
    // 0..100 to 0..1 and position from milliseconds to microseconds: 12,345 ms is reported as
    // 12,345,000.
    QVariantMap PlayerProperties() const {
        const MediaPlayerState now = state();
        const bool track = now.track >= 0;
        return {{"PlaybackStatus", StatusName(now.status)},
                {"LoopStatus", LoopName(now.loop)},
                {"Rate", 1.0},
                {"Shuffle", now.shuffle},
                {"Metadata", Metadata(now)},
                {"Volume", now.volume / 100.0},
                {"Position", qlonglong(now.positionMs) * 1000},
                {"MinimumRate", 1.0},
                {"MaximumRate", 1.0},
                {"CanGoNext", now.canGoNext},
                {"CanGoPrevious", now.canGoPrevious},
                {"CanPlay", track},
                {"CanPause", track},
                {"CanSeek", CanSeek(now)},
                {"CanControl", true}};
    }

    // Tells the desktop what changed since it was last told. Widgets move their own clock on while
    // the player plays; a jump their clock cannot know (a wind, a seek, back to the start) is said.
    void Announce() {
        const MediaPlayerState now = state();
        const qint64 elapsed = sinceAnnounced.restart();
        if (SameTrack(now, announced)) {
            // Where a client's own clock should be by now. Announced at 10,000 ms while playing
            // and asked again 2,000 ms later, it expects 12,000: a position of 12,400 is within
            // kJumpMs and passes in silence, one of 30,000 sends Seeked. When not playing, the
            // elapsed time adds nothing.
            const qint64 expected = announced.positionMs + (announced.status == MediaPlayerState::kPlaying ? elapsed : 0);
            if (std::abs(now.positionMs - expected) > kJumpMs) SendSeeked(now.positionMs);
        }
        QVariantMap changed;
        if (now.status != announced.status) changed["PlaybackStatus"] = StatusName(now.status);
        if (!SameTrack(now, announced)) changed["Metadata"] = Metadata(now);
        const bool couldPlay = announced.track >= 0, canPlay = now.track >= 0;
        if (couldPlay != canPlay) changed["CanPlay"] = changed["CanPause"] = canPlay;
        if (CanSeek(now) != CanSeek(announced)) changed["CanSeek"] = CanSeek(now);
        if (now.canGoNext != announced.canGoNext) changed["CanGoNext"] = now.canGoNext;
        if (now.canGoPrevious != announced.canGoPrevious) changed["CanGoPrevious"] = now.canGoPrevious;
        if (now.loop != announced.loop) changed["LoopStatus"] = LoopName(now.loop);
        if (now.shuffle != announced.shuffle) changed["Shuffle"] = now.shuffle;
        if (now.volume != announced.volume) changed["Volume"] = now.volume / 100.0;
        // Stored even when no property changed, because the timer has already been restarted and
        // the next expected position must start from this one.
        announced = now;
        if (changed.isEmpty()) return;
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kProperties, QStringLiteral("PropertiesChanged"));
        signal << kPlayer << changed << QStringList();
        bus.send(signal);
    }

    // Once the event at hand is handled, whatever it changed is said in one announcement.
    void AnnounceSoon() {
        if (announcing) return;
        announcing = true;
        // Being queued, the call runs from the event loop, after the current handler has returned.
        // With this object as its context, Qt drops the call if the object is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before announcing, so a change that comes up during Announce can queue
                // another round.
                announcing = false;
                Announce();
            },
            Qt::QueuedConnection);
    }

    // What the window handles may change what the desktop shows; the pointer moving over it, its
    // paint and its moves do not.
    static bool MayChangeState(const Message& message) {
        // Moves with the left button down count because a drag can change a value, such as a
        // slider's. Kinds not listed count as well: a needless announcement costs a comparison, a
        // missed one leaves the desktop showing old state.
        switch (message.kind) {
            case MessageKind::Paint:
            case MessageKind::EraseBkgnd:
            case MessageKind::Move: return false;
            case MessageKind::MouseMove: return (message.flags & MK_LBUTTON) != 0;
            default: return true;
        }
    }

    // Position is never part of the PropertiesChanged signal sent here, so this is how clients
    // learn of a jump.
    void SendSeeked(long positionMs) {
        QDBusMessage seeked = QDBusMessage::createSignal(kPath, kPlayer, QStringLiteral("Seeked"));
        seeked << qlonglong(positionMs) * 1000;
        bus.send(seeked);
    }

    // A seek the desktop asked for is always said, whatever its size, and only once.
    void SeekTo(long targetMs) {
        if (!requests.seek) return;
        // Says whatever changed before the seek first, so that an earlier jump isn't mixed up with
        // this one.
        Announce();
        requests.seek(targetMs);
        // Read again because the player may settle at another position than the one asked for.
        // Storing that position and restarting the timer keeps the next Announce from reporting
        // the same jump twice. Other changes the seek brought about are left in the snapshot's
        // difference for that Announce.
        const MediaPlayerState now = state();
        SendSeeked(now.positionMs);
        announced.positionMs = now.positionMs;
        sinceAnnounced.restart();
    }

    // Goes to the window as a button click, so a desktop command takes the same way as the button
    // itself. A command id of 0 stands for no button and sends nothing.
    void Send(int command) {
        if (window && command) window->SendMessageToWindow({MessageKind::Command, command, BN_CLICKED});
    }

    // The desktop's transport, on the buttons: only what would change the state is pressed, as the
    // desktop asks (Play while playing, Pause while not playing do nothing).
    bool RunPlayerMethod(const QString& method) {
        // Read once, before anything is pressed. An unknown method returns false with nothing sent
        // or announced, which lets handleMessage try it further.
        const MediaPlayerState::Status status = state().status;
        if (method == "Play") {
            if (status != MediaPlayerState::kPlaying) Send(commands.play);
        } else if (method == "Pause") {
            if (status == MediaPlayerState::kPlaying) Send(commands.pause);
        } else if (method == "PlayPause") {
            // Paused, the Pause button resumes.
            Send(status == MediaPlayerState::kStopped ? commands.play : commands.pause);
        } else if (method == "Stop") {
            Send(commands.stop);
        } else if (method == "Next") {
            Send(commands.next);
        } else if (method == "Previous") {
            Send(commands.previous);
        } else {
            return false;
        }
        Announce();
        return true;
    }

    // Seek, SetPosition and OpenUri, which take arguments; an empty reply when done.
    std::optional<QDBusMessage> RunArgumentMethod(const QDBusMessage& message) {
        const QString method = message.member();
        const QList<QVariant> args = message.arguments();
        const MediaPlayerState now = state();
        if (method == "Seek" && args.size() == 1) {
            // Past the end is the end, where the player's own end of track takes over; before
            // the start is the start.
            if (CanSeek(now)) {
                // The offset is in microseconds and may be negative. At 170,000 ms of a 180,000 ms
                // track, an offset of 20,000,000 gives 190,000, which the clamp brings back to
                // 180,000.
                const qlonglong target = qlonglong(now.positionMs) + args[0].toLongLong() / 1000;
                SeekTo(long(std::clamp<qlonglong>(target, 0, now.lengthMs)));
            }
            return message.createReply();
        }
        if (method == "SetPosition" && args.size() == 2) {
            // A position for a track that is no longer current, or outside it, is ignored.
            const qlonglong targetUs = args[1].toLongLong();
            // The id check covers a client that still shows the previous track: its request must
            // not move the new one. The range is compared in microseconds, before the division, so
            // a target slightly past the end isn't rounded into range.
            if (CanSeek(now) && args[0].value<QDBusObjectPath>() == TrackId(now) && targetUs >= 0 &&
                targetUs <= qlonglong(now.lengthMs) * 1000)
                SeekTo(long(targetUs / 1000));
            return message.createReply();
        }
        if (method == "OpenUri" && args.size() == 1) {
            const QUrl uri(args[0].toString());
            if (!uri.isLocalFile() || !requests.open)
                return message.createErrorReply(QDBusError::NotSupported, QStringLiteral("only file: URIs open here"));
            requests.open({QFile::encodeName(uri.toLocalFile()).toStdString()});
            return message.createReply();
        }
        // Also reached by a known method with the wrong number of arguments; handleMessage then
        // goes on to its remaining branches and ends in an unknown-method error.
        return std::nullopt;
    }

    QDBusMessage SetProperty(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        const QString of = args.value(0).toString(), name = args.value(1).toString();
        const QVariant value = args.value(2).value<QDBusVariant>().variant();
        const auto invalid = [&] {
            return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such value for ") + name);
        };
        // Each writable property also needs its request to be set. Without one, the call falls
        // through to the read-only answer.
        if (of == kPlayer && name == "Volume" && requests.setVolume) {
            // A number, not a text that reads as one.
            const int type = value.typeId();
            if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::UInt &&
                type != QMetaType::LongLong && type != QMetaType::ULongLong)
                return invalid();
            const double volume = value.toDouble();
            // Tested before the clamp, which would let NaN through, and lround has no defined
            // result for it.
            if (std::isnan(volume)) return invalid();
            // Values outside the range are pulled in, not refused: 0.254 becomes 25, 1.7 becomes
            // 100 and -0.2 becomes 0.
            requests.setVolume(int(std::lround(std::clamp(volume, 0.0, 1.0) * 100)));
        } else if (of == kPlayer && name == "LoopStatus" && requests.setLoop) {
            const QString loop = value.toString();
            if (loop == "None") requests.setLoop(MediaPlayerState::kLoopNone);
            else if (loop == "Track") requests.setLoop(MediaPlayerState::kLoopTrack);
            else if (loop == "Playlist") requests.setLoop(MediaPlayerState::kLoopPlaylist);
            else return invalid();
        } else if (of == kPlayer && name == "Shuffle" && requests.setShuffle) {
            if (value.typeId() != QMetaType::Bool) return invalid();
            requests.setShuffle(value.toBool());
        } else {
            return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                            name + QStringLiteral(" is read-only"));
        }
        // Announced here, before handleMessage sends the reply, so a change the state already
        // shows reaches the bus ahead of the answer.
        Announce();
        return message.createReply();
    }

    void Raise() {
        if (requests.raise) requests.raise();
    }

    // Answers each call itself and returns true, so Qt adds no reply of its own. D-Bus lets a
    // caller leave the interface out, which is why the transport methods, Raise and Quit accept an
    // empty one. Two conditions do the work as they are tested: RunPlayerMethod and
    // RunArgumentMethod act when they know the method and change nothing when they don't, so their
    // order after Raise and Quit is harmless.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString interface = message.interface(), member = message.member();
        const QList<QVariant> args = message.arguments();
        QDBusMessage reply;
        if (interface == "org.freedesktop.DBus.Introspectable" && member == "Introspect") {
            reply = message.createReply(Introspection());
        } else if (interface == kProperties && (member == "Get" || member == "GetAll") && !args.isEmpty()) {
            const QString of = args[0].toString();
            // An interface not known here gives an empty map: GetAll then answers with no entries,
            // Get with an unknown-property error.
            const QVariantMap all = of == kRoot ? RootProperties() : of == kPlayer ? PlayerProperties() : QVariantMap();
            if (member == "GetAll") {
                reply = message.createReply(QVariant(all));
            } else if (args.size() > 1 && all.contains(args[1].toString())) {
                // The extra QDBusVariant makes the reply's type "v", as Get declares; a bare
                // QVariant would be sent as the plain type inside it.
                reply = message.createReply(QVariant::fromValue(QDBusVariant(all.value(args[1].toString()))));
            } else {
                reply = message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no such property"));
            }
        } else if (interface == kProperties && member == "Set" && args.size() == 3) {
            reply = SetProperty(message);
        } else if ((interface == kRoot || interface.isEmpty()) && member == "Raise") {
            Raise();
            reply = message.createReply();
        } else if ((interface == kRoot || interface.isEmpty()) && member == "Quit") {
            reply = message.createReply();  // CanQuit is false
        } else if ((interface == kPlayer || interface.isEmpty()) && RunPlayerMethod(member)) {
            reply = message.createReply();
        } else if (std::optional<QDBusMessage> done;
                   (interface == kPlayer || interface.isEmpty()) && (done = RunArgumentMethod(message))) {
            reply = *done;
        } else if (interface == kHandOver && member == "Open" && args.size() == 1) {
            const QStringList paths = args[0].toStringList();
            std::vector<std::string> taken;
            for (const QString& path : paths) taken.push_back(QFile::encodeName(path).toStdString());
            // Without paths the window is just raised, which is what a second start with no files
            // comes to.
            if (!taken.empty() && requests.open) requests.open(taken);
            Raise();
            reply = message.createReply();
        } else {
            reply = message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method: ") + member);
        }
        connection.send(reply);
        return true;
    }
};

CMediaPlayerService::CMediaPlayerService() = default;

// Defined here, where Impl is complete, because destroying it through m_impl needs the full type.
CMediaPlayerService::~CMediaPlayerService() = default;

// Builds everything in a local object and moves it to m_impl only once both the path and a name
// are held, so a failure leaves the member as it was. The object is registered before the name:
// whoever sees the name appear can call the object at once.
BOOL CMediaPlayerService::Register(const std::string& name, const std::string& identity,
                                   const std::vector<std::string>& mimeTypes, CWnd* window,
                                   const MediaPlayerCommands& commands, const MediaPlayerRequests& requests,
                                   std::function<MediaPlayerState()> state) {
    auto impl = std::make_unique<Impl>();
    if (!impl->bus.isConnected() || !state) return FALSE;
    impl->identity = QString::fromStdString(identity);
    impl->desktopEntry = QString::fromStdString(name);
    for (const std::string& type : mimeTypes) impl->mimeTypes << QString::fromStdString(type);
    impl->window = window;
    impl->commands = commands;
    impl->requests = requests;
    impl->state = std::move(state);
    // The starting point for comparisons. It is not signalled; clients that want the first state
    // read the properties.
    impl->announced = impl->state();
    impl->sinceAnnounced.start();
    if (!impl->bus.registerVirtualObject(kPath, impl.get())) return FALSE;
    // The desktop's rule for a second running copy: the name with an instance of its own.
    const QString wanted = kRoot + "." + QString::fromStdString(name);
    // The plain name is refused when another copy owns it. Process 4242 then takes the same name
    // with ".instance4242" added, which HandToRunningPlayer does not look for.
    for (const QString& busName : {wanted, wanted + QString(".instance%1").arg(getpid())}) {
        if (impl->bus.registerService(busName)) {
            impl->busName = busName;
            break;
        }
    }
    // The object is taken off by hand here, because the destructor skips the bus when busName is
    // empty.
    if (impl->busName.isEmpty()) {
        impl->bus.unregisterObject(kPath);
        return FALSE;
    }
    // The player's state changes only as its window handles something: a button, a key, the
    // engine's report, its timer, a drop. At rest nothing is watched and nothing runs.
    m_impl = std::move(impl);
    if (window) {
        // Moving the unique pointer did not move the object, so this address holds until the
        // destructor removes the watcher.
        Impl* raw = m_impl.get();
        window->WatchMessages([raw](const Message& message) {
            if (Impl::MayChangeState(message)) raw->AnnounceSoon();
        });
        raw->watching = true;
    }
    return TRUE;
}

// Tells which of the two names was obtained; empty until Register has succeeded.
std::string CMediaPlayerService::BusName() const { return m_impl ? m_impl->busName.toStdString() : std::string(); }

// TRUE only when the running player has answered the call, so the caller may then quit. No bus, no
// owner of the name, an error reply and a timeout all give FALSE. It blocks meanwhile.
BOOL HandToRunningPlayer(const std::string& name, const std::vector<std::string>& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return FALSE;
    const QString busName = kRoot + "." + QString::fromStdString(name);
    if (!bus.interface() || !bus.interface()->isServiceRegistered(busName).value()) return FALSE;
    QStringList list;
    for (const std::string& path : paths) list << QFile::decodeName(path.c_str());
    QDBusMessage call = QDBusMessage::createMethodCall(busName, kPath, kHandOver, QStringLiteral("Open"));
    call << list;
    // A player that hangs, or went away meanwhile, leaves this one to start after all.
    return bus.call(call, QDBus::Block, kHandOverWaitMs).type() == QDBusMessage::ReplyMessage ? TRUE : FALSE;
}

// Asks on a second thread while the program goes on starting, so the wait overlaps with the
// start-up. Name and paths are copied into the task, which may still run after the caller's own
// are gone.
void HandToRunningPlayerBeforeShowing(const std::string& name, const std::vector<std::string>& paths) {
    // Qt's bus connections may be used from any thread.
    auto handedOver = std::make_shared<std::future<BOOL>>(
        std::async(std::launch::async, [name, paths] { return HandToRunningPlayer(name, paths); }));
    // The shared pointer keeps the future alive after this function returns and the lambda
    // copyable, which a move-only future would not allow. The get waits for any answer still
    // outstanding, so no window shows before it is known whether this copy stays; it may be called
    // just once.
    BeforeFirstWindowShows([handedOver] {
        if (handedOver->get()) AfxExitProcess(0);
    });
}

#include "shell/media_player_service.h"

#include <unistd.h>

#include <cstdlib>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "message_map.h"
#include "wnd.h"

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kWatchMs = 250;
// More than the media window's position reports lag behind its clock.
constexpr qint64 kJumpMs = 1500;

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
  <property name="PlaybackStatus" type="s" access="read"/><property name="Rate" type="d" access="read"/>
  <property name="Metadata" type="a{sv}" access="read"/><property name="Volume" type="d" access="read"/>
  <property name="Position" type="x" access="read"/><property name="MinimumRate" type="d" access="read"/>
  <property name="MaximumRate" type="d" access="read"/><property name="CanGoNext" type="b" access="read"/>
  <property name="CanGoPrevious" type="b" access="read"/><property name="CanPlay" type="b" access="read"/>
  <property name="CanPause" type="b" access="read"/><property name="CanSeek" type="b" access="read"/>
  <property name="CanControl" type="b" access="read"/>
</interface>
)";

QString StatusName(MediaPlayerState::Status status) {
    switch (status) {
        case MediaPlayerState::kPlaying: return QStringLiteral("Playing");
        case MediaPlayerState::kPaused: return QStringLiteral("Paused");
        case MediaPlayerState::kStopped: break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap Metadata(const MediaPlayerState& state) {
    QVariantMap metadata;
    if (state.track < 0) {
        metadata["mpris:trackid"] = QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
        return metadata;
    }
    metadata["mpris:trackid"] = QVariant::fromValue(QDBusObjectPath(QString("/org/ondelle/Track/%1").arg(state.track)));
    metadata["xesam:title"] = QString::fromUtf8(state.title.c_str());
    metadata["mpris:length"] = qlonglong(state.lengthMs) * 1000;
    if (!state.path.empty()) metadata["xesam:url"] = QUrl::fromLocalFile(QFile::decodeName(state.path.c_str())).toString(QUrl::FullyEncoded);
    return metadata;
}

bool SameTrack(const MediaPlayerState& a, const MediaPlayerState& b) {
    return a.track == b.track && a.title == b.title && a.path == b.path && a.lengthMs == b.lengthMs;
}

}  // namespace

struct CMediaPlayerService::Impl : QDBusVirtualObject {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QString busName;
    QString identity;
    QString desktopEntry;
    CWnd* window = nullptr;
    MediaPlayerCommands commands;
    std::function<MediaPlayerState()> state;
    MediaPlayerState announced;
    QElapsedTimer sinceAnnounced;
    QTimer watch;

    ~Impl() override {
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
        return {{"CanQuit", false},
                {"CanRaise", false},
                {"HasTrackList", false},
                {"Identity", identity},
                {"DesktopEntry", desktopEntry},
                {"SupportedUriSchemes", QStringList()},
                {"SupportedMimeTypes", QStringList()}};
    }

    QVariantMap PlayerProperties() const {
        const MediaPlayerState now = state();
        const bool track = now.track >= 0;
        return {{"PlaybackStatus", StatusName(now.status)},
                {"Rate", 1.0},
                {"Metadata", Metadata(now)},
                {"Volume", 1.0},
                {"Position", qlonglong(now.positionMs) * 1000},
                {"MinimumRate", 1.0},
                {"MaximumRate", 1.0},
                {"CanGoNext", true},
                {"CanGoPrevious", true},
                {"CanPlay", track},
                {"CanPause", track},
                {"CanSeek", false},
                {"CanControl", true}};
    }

    // Tells the desktop what changed since it was last told. Widgets move their own clock on while
    // the player plays; a jump their clock cannot know (a wind, a seek, back to the start) is said.
    void Announce() {
        const MediaPlayerState now = state();
        const qint64 elapsed = sinceAnnounced.restart();
        if (SameTrack(now, announced)) {
            const qint64 expected = announced.positionMs + (announced.status == MediaPlayerState::kPlaying ? elapsed : 0);
            if (std::abs(now.positionMs - expected) > kJumpMs) {
                QDBusMessage seeked = QDBusMessage::createSignal(kPath, kPlayer, QStringLiteral("Seeked"));
                seeked << qlonglong(now.positionMs) * 1000;
                bus.send(seeked);
            }
        }
        QVariantMap changed;
        if (now.status != announced.status) changed["PlaybackStatus"] = StatusName(now.status);
        if (!SameTrack(now, announced)) changed["Metadata"] = Metadata(now);
        const bool couldPlay = announced.track >= 0, canPlay = now.track >= 0;
        if (couldPlay != canPlay) changed["CanPlay"] = changed["CanPause"] = canPlay;
        announced = now;
        if (changed.isEmpty()) return;
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kProperties, QStringLiteral("PropertiesChanged"));
        signal << kPlayer << changed << QStringList();
        bus.send(signal);
    }

    void Send(int command) {
        if (window && command) window->SendMessageToWindow({MessageKind::Command, command, BN_CLICKED});
    }

    // The desktop's transport, on the buttons: only what would change the state is pressed, as the
    // desktop asks (Play while playing, Pause while not playing do nothing).
    bool RunPlayerMethod(const QString& method) {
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
        } else if (method == "Seek" || method == "SetPosition" || method == "OpenUri") {
            // CanSeek is false and no URI scheme is offered: these change nothing.
        } else {
            return false;
        }
        Announce();
        return true;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString interface = message.interface(), member = message.member();
        const QList<QVariant> args = message.arguments();
        QDBusMessage reply;
        if (interface == "org.freedesktop.DBus.Introspectable" && member == "Introspect") {
            reply = message.createReply(Introspection());
        } else if (interface == kProperties && (member == "Get" || member == "GetAll") && !args.isEmpty()) {
            const QString of = args[0].toString();
            const QVariantMap all = of == kRoot ? RootProperties() : of == kPlayer ? PlayerProperties() : QVariantMap();
            if (member == "GetAll") {
                reply = message.createReply(QVariant(all));
            } else if (args.size() > 1 && all.contains(args[1].toString())) {
                reply = message.createReply(QVariant::fromValue(QDBusVariant(all.value(args[1].toString()))));
            } else {
                reply = message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no such property"));
            }
        } else if (interface == kProperties && member == "Set") {
            reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                             QStringLiteral("the player's properties are read-only"));
        } else if ((interface == kRoot || interface.isEmpty()) && (member == "Raise" || member == "Quit")) {
            reply = message.createReply();  // CanRaise and CanQuit are false
        } else if ((interface == kPlayer || interface.isEmpty()) && RunPlayerMethod(member)) {
            reply = message.createReply();
        } else {
            reply = message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method: ") + member);
        }
        connection.send(reply);
        return true;
    }
};

CMediaPlayerService::CMediaPlayerService() = default;

CMediaPlayerService::~CMediaPlayerService() = default;

BOOL CMediaPlayerService::Register(const std::string& name, const std::string& identity, CWnd* window,
                                   const MediaPlayerCommands& commands, std::function<MediaPlayerState()> state) {
    auto impl = std::make_unique<Impl>();
    if (!impl->bus.isConnected() || !state) return FALSE;
    impl->identity = QString::fromStdString(identity);
    impl->desktopEntry = QString::fromStdString(name);
    impl->window = window;
    impl->commands = commands;
    impl->state = std::move(state);
    impl->announced = impl->state();
    impl->sinceAnnounced.start();
    if (!impl->bus.registerVirtualObject(kPath, impl.get())) return FALSE;
    // The desktop's rule for a second running copy: the name with an instance of its own.
    const QString wanted = kRoot + "." + QString::fromStdString(name);
    for (const QString& busName : {wanted, wanted + QString(".instance%1").arg(getpid())}) {
        if (impl->bus.registerService(busName)) {
            impl->busName = busName;
            break;
        }
    }
    if (impl->busName.isEmpty()) {
        impl->bus.unregisterObject(kPath);
        return FALSE;
    }
    Impl* raw = impl.get();
    QObject::connect(&impl->watch, &QTimer::timeout, impl.get(), [raw] { raw->Announce(); });
    impl->watch.start(kWatchMs);
    m_impl = std::move(impl);
    return TRUE;
}

std::string CMediaPlayerService::BusName() const { return m_impl ? m_impl->busName.toStdString() : std::string(); }

// drag_source X Y PATH... : a small window at (X, Y) that starts a drag of the paths as files when
// the left button goes down on it, as a file manager does; the desktop tests drive it with xdotool.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace {

// The URI list as a file manager writes it: each path's bytes, percent-encoded, whatever their
// encoding. (The toolkit's own URLs are text: a name that is not UTF-8 could not be offered.)
class UriList : public QMimeData {
public:
    explicit UriList(QByteArray list) : m_list(std::move(list)) {}
    QStringList formats() const override { return {"text/uri-list"}; }
    bool hasFormat(const QString& type) const override { return type == "text/uri-list"; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        return type == "text/uri-list" ? QVariant(m_list) : QVariant();
    }

private:
    QByteArray m_list;
};

class DragSource : public QWidget {
public:
    QByteArray m_list;

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        drag->setMimeData(new UriList(m_list));
        drag->exec(Qt::CopyAction);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    DragSource source;
    for (int i = 3; i < argc; ++i) source.m_list += "file://" + QByteArray(argv[i]).toPercentEncoding("/") + "\r\n";
    source.setWindowTitle("drag source");
    source.setWindowFlags(Qt::FramelessWindowHint);
    source.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), 60, 40);
    source.show();
    return app.exec();
}

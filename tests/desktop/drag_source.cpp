// drag_source X Y PATH... : a small window at (X, Y) that starts a drag of the paths as files when
// the left button goes down on it, as a file manager does; the desktop tests drive it with xdotool.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QWidget>

#include "tests/support/byte_uri_list.h"

namespace {

class DragSource : public QWidget {
public:
    QByteArray m_list;

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        drag->setMimeData(new ByteUriList(m_list));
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

// The floor of the player's start-up: a bare Qt window of the player's size, without a caption,
// that closes on the first click.
#include <QApplication>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setWindowTitle(QStringLiteral("Bare"));
        setFixedSize(266, 114);
        move(10, 10);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}

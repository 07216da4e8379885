/*
 * Puts byte strings into Qt widgets and reads them back. Setting decodes the bytes for display and
 * keeps both them and the shown text as properties on the widget. Reading returns the kept bytes
 * while that text still shows, otherwise the current text as UTF-8.
 */
#include "platform/internal/qt_text.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include "text/text_decode.h"

namespace {

constexpr char kGivenBytes[] = "ondelle_given_bytes";
constexpr char kShownText[] = "ondelle_shown_text";

// Tests the same types as SetText, so both reach the same text; other widgets use their window
// title.
QString Text(const QWidget* widget) {
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return widget->windowTitle();
}

void SetText(QWidget* widget, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
        // setText leaves the cursor at the end, which would scroll a long text's start out of
        // view.
        edit->setCursorPosition(0);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else {
        widget->setWindowTitle(text);
    }
}

}  // namespace

QString ToQt(const std::string& bytes) {
    const std::string text = DecodeText(bytes);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

void SetWidgetText(QWidget* widget, const std::string& bytes) {
    if (!widget) return;
    const QString shown = ToQt(bytes);
    SetText(widget, shown);
    widget->setProperty(kGivenBytes, QByteArray(bytes.data(), qsizetype(bytes.size())));
    widget->setProperty(kShownText, shown);
}

std::string GetWidgetText(const QWidget* widget) {
    if (!widget) return {};
    const QString now = Text(widget);
    const QVariant shown = widget->property(kShownText);
    // Re-encoding decoded text need not give the original bytes, so unchanged text returns them as
    // given.
    if (shown.isValid() && shown.toString() == now) return widget->property(kGivenBytes).toByteArray().toStdString();
    return FromQt(now);
}

#pragma once
// Inside the layer only: the programs' byte texts to and from the toolkit's strings.

#include <QString>
#include <string>

class QWidget;

// Bytes shown by the rule of every program (text_decode.h), so that every byte shows as some letter.
QString ToQt(const std::string& bytes);
std::string FromQt(const QString& text);

// A widget's text, with the bytes it was given kept as long as the user leaves the text alone.
void SetWidgetText(QWidget* widget, const std::string& bytes);
std::string GetWidgetText(const QWidget* widget);

#pragma once
// The URI list of another program's drop, as the bytes it wrote: each path's bytes percent-encoded,
// whatever their encoding. A QMimeData given URLs would keep them as the toolkit's text, in which
// a name that is not UTF-8 cannot be offered.

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

class ByteUriList : public QMimeData {
public:
    explicit ByteUriList(QByteArray list) : m_list(std::move(list)) {}
    QStringList formats() const override { return {"text/uri-list"}; }
    bool hasFormat(const QString& type) const override { return type == "text/uri-list"; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        return type == "text/uri-list" ? QVariant(m_list) : QVariant();
    }

private:
    QByteArray m_list;
};

#pragma once
// A translation as an item of the context menu. The caption reads like the row: a
// single "&" would mark an access key and vanish, so it is doubled, and a very long
// translation shows its beginning only. The whole translation travels in the item's
// data, for the command that puts it into the text.
#include "widgets/list_box.h"

#include <QAction>
#include <QByteArray>
#include <QString>
#include <string>

inline QString MenuCaption(const std::string& row) {
    return ShownText(row).replace(u'&', QStringLiteral("&&"));
}

// A row "-" shows as a separator line, like the menu's own.
inline QAction* NewTranslationItem(const std::string& translation, QObject* parent) {
    auto* item = new QAction(MenuCaption(translation), parent);
    item->setData(QByteArray::fromStdString(translation));
    item->setSeparator(translation == "-");
    return item;
}

inline std::string TranslationOf(const QAction* item) {
    return item->data().toByteArray().toStdString();
}

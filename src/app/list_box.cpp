#include "app/list_box.h"

#include "app/win1252.h"

#include <QKeyEvent>

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit Click();
    });
    connect(this, &QListWidget::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit DblClick();
    });
}

void TListBox::AddRow(const std::string& text) { addItem(toQt(text)); }

std::string TListBox::RowText(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? fromQt(it->text()) : std::string();
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0) emit Click();
}

#include "widgets/caption_tool_bar.h"

#include <QResizeEvent>
#include <QToolButton>

CaptionToolBar::CaptionToolBar(QSize buttonSize, QWidget* parent)
    : QFrame(parent), buttonSize_(buttonSize) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setContentsMargins(1, 1, 1, 1);
}

QToolButton* CaptionToolBar::AddButton(const QString& objectName, const QString& caption) {
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFixedSize(buttonSize_);
    buttons_.append(b);
    Arrange();
    return b;
}

void CaptionToolBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Arrange();
}

void CaptionToolBar::Arrange() {
    const QRect area = contentsRect();
    const int perRow = std::max(1, area.width() / buttonSize_.width());
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->move(area.left() + (i % perRow) * buttonSize_.width(),
                          area.top() + (i / perRow) * buttonSize_.height());
    const int rows = (static_cast<int>(buttons_.size()) + perRow - 1) / perRow;
    const QMargins m = contentsMargins();
    const int height = rows * buttonSize_.height() + m.top() + m.bottom() + 2 * frameWidth();
    if (this->height() != height) setFixedHeight(height);
}

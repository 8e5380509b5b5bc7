#pragma once
// A tool bar of equal caption buttons that flow left to right and wrap to a new row,
// its height following its rows.
#include <QFrame>
#include <QList>

class QToolButton;

class CaptionToolBar : public QFrame {
    Q_OBJECT
public:
    CaptionToolBar(QSize buttonSize, QWidget* parent = nullptr);
    QToolButton* AddButton(const QString& objectName, const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();
    QSize buttonSize_;
    QList<QToolButton*> buttons_;
};

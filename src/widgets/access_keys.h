#pragma once
// Access keys that two captions of one window share. Qt takes a shared key as
// ambiguous and presses nothing on the first press (each later press only moves the
// focus on), so the key is given to one control here: while the keyboard focus is in
// the window, the key presses that control and nothing else.
#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

class SharedAccessKeys : public QObject {
public:
    // window: the keys act while the focus is in it. owners: the controls that keep
    // their access key (the letter after "&" in their caption, read at each press).
    SharedAccessKeys(QWidget* window, QList<QAbstractButton*> owners);
    ~SharedAccessKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* OwnerOf(QObject* receiver, QEvent* event) const;

    QWidget* window_;
    QList<QAbstractButton*> owners_;
};

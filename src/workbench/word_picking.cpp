// Picking the word at the caret with a mouse press in the text box.
#include "app/umainform.h"

int WordIndex = 0;

void TfrmMain::Memo1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}

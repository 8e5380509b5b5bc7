#include "desktop/help_window.h"

#include "desktop/desktop_integration.h"
#include "desktop/program_info.h"
#include "desktop/window_place.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

QString HowToUseText() {
    return QStringLiteral(R"(<h2>How to use Tarvenor</h2>
<p>Tarvenor helps you translate a text word by word. Every translation you give is kept in
your vocabulary and offered again the next time the word comes up.</p>
<h3>1. Get a text</h3>
<p>Type or paste a text into the large text box, or press <b>Open file</b> (Alt+O, Ctrl+O) to
load a text file. The text box keeps its content between runs. A text file opened this way
brings its own settings file beside it (<i>story.txt.cfg</i> for <i>story.txt</i>).</p>
<h3>2. Look at a word</h3>
<p>Click a word in the text. It shows under <b>Selected word</b>, and <b>Used
translations</b> lists what your vocabulary records for it.</p>
<h3>3. Add translations</h3>
<p>Type a translation into the box under <b>New translation</b> and press <b>Add
translation</b>. <b>Copy</b> puts the word itself into the box; <b>Remove</b> deletes the
selected translation from your vocabulary. Right-click a word to replace it with one of its
translations, to add a new one, or to translate every occurrence at once
(<b>Translate all as...</b>).</p>
<h3>4. Translate the whole text</h3>
<p>Press <b>Translate</b> (Alt+T). The program walks through the text and asks, word by word,
which translation to use: choose one and press <b>OK</b>, type a new one and press
<b>Add</b>, press <b>Cancel</b> to leave the word as it is, or <b>STOP!</b> to end. Each
replacement is written between <b>|</b> marks, so the next run skips it and asks only for
the words still untranslated.</p>
<h3>Fixed and default translations</h3>
<p><b>Always use this translation</b> in the question fixes the chosen translation for the
rest of this text: later runs put it in without asking. Double-click a translation in
<b>Used translations</b> to make it the word's <b>default</b>, which <b>Translate all
as...</b> offers first; <b>Clear</b> removes the default. Fixed and default translations
belong to the text and are kept in its settings file.</p>
<h3>5. Save</h3>
<p><b>Save Text</b> (Alt+S, Ctrl+S) writes the text back to the file it came from. The
vocabulary is saved as you add to it, and the text box's content is kept when you close the
program. <b>Clear Text</b> removes the | marks and double spaces when you are done.</p>)");
}

void ShowHowToUse(QWidget* mainWindow) {
    auto* page = mainWindow->findChild<QDialog*>(QStringLiteral("frmHowToUse"));
    if (!page) {
        page = new QDialog(mainWindow);
        page->setObjectName(QStringLiteral("frmHowToUse"));
        page->setWindowTitle(QStringLiteral("How to use"));
        auto* layout = new QVBoxLayout(page);
        auto* text = new QTextBrowser(page);
        text->setObjectName(QStringLiteral("HowToUseText"));
        text->setHtml(HowToUseText());
        text->setAccessibleName(QStringLiteral("How to use"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, page);
        QObject::connect(buttons, &QDialogButtonBox::rejected, page, &QDialog::close);
        layout->addWidget(text);
        layout->addWidget(buttons);
        page->resize(520, 460);
        OpenCentredOn(page, mainWindow);
    }
    page->show();
    page->raise();
    page->activateWindow();
}

QString AboutText() {
    return QStringLiteral("<h3>%1</h3><p>Version %2</p>"
                          "<p>Translate a text word by word while building your own "
                          "vocabulary.</p><p>%3</p><p>Licence: %4</p>")
        .arg(QString::fromLatin1(kProgramName), QString::fromLatin1(ProgramVersion()),
             DataFolderDescription().toHtmlEscaped(), QString::fromLatin1(kLicence));
}

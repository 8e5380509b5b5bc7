// Help for a picked word that the vocabulary does not know: the base forms it may be
// inflected from (plural, feminine, verb forms) that the vocabulary does know, as a
// hint in the status bar and as submenus of the context menu whose translations
// replace the word as a translation item does.
//
// The base forms come from Hunspell when the user has its dictionaries; the regular
// endings of the inflection generator serve only when there are none (never while
// Hunspell loads: they would read "viu" as a form of "vir"). Hunspell's base forms
// show in the dictionary pane; the status bar gives them only while the pane is hidden.
#include "data/vocab.h"
#include "dictionary/base_form_translations.h"
#include "flexion/base_form_rules.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/win1252.h"
#include "workbench/dictionary_pane.h"
#include "workbench/menu_caption.h"
#include "workbench/word_help_source.h"

#include <QLabel>
#include <QMenu>

namespace {

std::vector<BaseFormSuggestion> SuggestionsFor(const std::string& word) {
    const WordHelpSource* source = ProgramWordHelp();
    if (source && !source->RegularEndingsServe()) {
        std::vector<BaseFormSuggestion> suggestions;
        if (Morphology* morphology = source->Help().morphology)
            for (InheritedTranslation& t : InheritedTranslations(word, Vocab, *morphology))
                suggestions.push_back({std::move(t.base), std::move(t.translations)});
        return suggestions;
    }
    return BaseFormSuggestions(word, [](std::string_view w) { return Vocab.TranslationsOf(w); });
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& p : parts) out.append(out.empty() ? "" : separator).append(p);
    return out;
}

} // namespace

void TfrmMain::ShowBaseFormHint() {
    std::vector<std::string> parts;
    const WordHelpSource* source = ProgramWordHelp();
    if (!source || source->RegularEndingsServe()) {
        for (const BaseFormSuggestion& s : SuggestionsFor(PickedWord()))
            parts.push_back(s.base + ": " + Joined(s.translations, ", "));
    } else if (Morphology* morphology = source->Help().morphology;
               morphology && !(dockDictionary && dockDictionary->isVisible())) {
        for (const InheritedTranslation& t :
             InheritedTranslations(PickedWord(), Vocab, *morphology))
            parts.push_back(t.base + (t.grammar.empty() ? "" : " (" + t.grammar + ")") + ": " +
                            Joined(t.translations, ", "));
    }
    StatusHint->setText(parts.empty() ? QString() : toQt("Base form " + Joined(parts, "; ")));
}

void TfrmMain::AddBaseFormItems() {
    qDeleteAll(baseFormMenus_); // takes their items out of the menu too
    baseFormMenus_.clear();
    const std::vector<BaseFormSuggestion> suggestions = SuggestionsFor(PickedWord());
    // Each goes on top, so the last is inserted first.
    for (auto s = suggestions.rbegin(); s != suggestions.rend(); ++s) {
        auto* menu = new QMenu(MenuCaption("Base form " + s->base), PopupMenu1);
        for (const std::string& translation : s->translations) {
            QAction* item = NewTranslationItem(translation, menu);
            menu->addAction(item);
            connect(item, &QAction::triggered, this,
                    Guarded(this, [this, item] { wordmenuClick(item); }));
        }
        PopupMenu1->insertMenu(PopupMenu1->actions().constFirst(), menu);
        baseFormMenus_ << menu;
    }
}

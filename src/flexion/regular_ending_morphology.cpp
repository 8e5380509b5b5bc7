#include "flexion/regular_ending_morphology.h"

#include "dictionary/hunspell_morphology.h"
#include "flexion/base_form_rules.h"

std::vector<BaseForm> RegularEndingMorphology::BaseForms(std::string_view word) {
    std::vector<BaseForm> forms;
    for (std::string& candidate : BaseFormCandidates(word))
        forms.push_back({std::move(candidate), {}});
    return forms;
}

std::unique_ptr<Morphology> LoadMorphology(const std::vector<HunspellDictionaryFiles>& chosen) {
    if (std::unique_ptr<Morphology> hunspell = HunspellMorphology::Load(chosen)) return hunspell;
    return std::make_unique<RegularEndingMorphology>();
}

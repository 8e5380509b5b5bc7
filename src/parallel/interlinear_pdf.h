#pragma once
// The interlinear text as a PDF document for printing: A4 pages, each source word over
// its gloss, the words flowing and wrapping as the page's width allows, like the web page.
#include "parallel/parallel_export_rules.h"

#include <string_view>

// Glosses the text's lines on every core as the pages are laid out, and hands the
// document to `write` piece by piece: a long text's glossed words and its PDF are never
// held whole. The title is in Windows-1252, as the text is.
void WriteInterlinearPdf(std::string_view source, std::string_view text,
                         const GlossSources& sources, std::string_view title,
                         const PageOutput& write);

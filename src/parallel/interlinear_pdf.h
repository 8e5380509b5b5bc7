#pragma once
// The interlinear text as a PDF document for printing: A4 pages, each source word over
// its gloss, the words flowing and wrapping as the page's width allows, like the web page.
#include "parallel/parallel_export_rules.h"

#include <QString>
#include <string_view>

// Glosses the text's lines one after another as the pages are drawn, and hands the
// document to `write` piece by piece: a long text's glossed words and its PDF are never
// held whole. What `write` throws is thrown once the document has ended.
void WriteInterlinearPdf(std::string_view source, std::string_view text,
                         const GlossSources& sources, const QString& title,
                         const PageOutput& write);

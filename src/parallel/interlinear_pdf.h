#pragma once
// The interlinear text as a PDF document for printing: A4 pages, each source word over
// its gloss, the words flowing and wrapping as the page's width allows, like the web page.
#include "parallel/parallel_export_rules.h"

#include <QByteArray>
#include <QString>
#include <vector>

QByteArray InterlinearPdf(const std::vector<GlossedLine>& lines, const QString& title);

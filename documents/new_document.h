#pragma once
// The main part of a new document: the sections of the experiment as the
// program holds them once start-up has made every object (the defaults and
// the options file read), before any document or configuration is read. A
// document that lacks a section of its main part takes that section from here.

#include "documents/document_text.h"

namespace zefa {

// Writes the main part as it stands now and keeps it.
void RememberNewDocument();
void ForgetNewDocument();
// The main part kept; null before start-up made it.
const DocumentText* NewDocument();

}  // namespace zefa

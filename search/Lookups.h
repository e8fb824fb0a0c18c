#pragma once
// The five lookups over one row, in their plain form: every call builds the row fields, the prepared
// row and the codes afresh. LineMatcher is the prepared form the fast search uses; these are its
// reference, and the reference search path calls them directly.
//
// rowtext: every field in double quotes with inner double quotes doubled, joined by "," (RowText).
// terms: the criteria split at ",", empty terms kept. In mode Neither nothing matches; in All a row
// matches when every term succeeds at least once.
#include "search/SearchPlan.h"

#include <string>
#include <string_view>
#include <vector>

bool ContainsLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode);
bool StartsWithLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode);
bool ExactLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode);
bool SoundexLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode, int codelength);
bool MetaphoneLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode, int codelength);

bool LookupByKind(LookupKind kind, std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode,
                  int codelength);

// Replaces every term by its trimmed form, as every lookup but Contains does first.
void TrimTerms(std::vector<std::string>& terms);

// A term that splits at "==" into exactly two non-empty parts: its letters and value, both trimmed.
bool SplitColumnTerm(std::string_view term, std::string& letters, std::string& value);
// A bar, the text and, when closed, a bar again: how Starts With and Exact Match look for a segment.
std::string Barred(std::string_view text, bool closed);
// The field index a column-letter byte names ("b" is 0), or -1; the caller still checks the field count.
int ColumnIndex(char letter);

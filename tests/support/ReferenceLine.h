#pragma once
// One data line's answer as the reference search path gives it: split with SplitCsv, joined into its
// row text and matched by the plain lookup; terms are the criteria split at "," as that path keeps them.
#include "search/Lookups.h"
#include "search/SplitCsv.h"

#include <string>
#include <string_view>
#include <vector>

inline bool ReferenceLineMatches(std::string_view line, int delim, LookupKind lookup, const std::vector<std::string>& terms,
                                 MatchMode mode, int codelength)
{
    const std::vector<std::string> fields = SplitCsv(line, delim);
    return LookupByKind(lookup, RowText(fields, fields.size()), terms, mode, codelength);
}

#include "search/RowMatcher.h"

// Filled in with the lookups.
RowMatcher::RowMatcher(std::string_view, int, int, int) {}

bool RowMatcher::Matches(std::string_view)
{
    return false;
}

#pragma once
// What one search looks for, fixed when it starts: the same for every file it reads.
#include <string>

struct SearchPlan {
    std::string criteria;        // trimmed and lower-cased; "*" takes every line
    int lookup = 0;              // 0 Contains, 1 Starts With, 2 Exact Match, 3 Soundex, 4 Metaphone
    int mode = 0;                // 0 Any, 1 All
    int codelength = 9;          // sound-code length
    bool systemCharset = false;  // lines are converted from the system code page as they are read
};

#pragma once
// The texts of the About box, in the rich-text markup, with its labels through the translation lookup.
#include <string>

// The years of the notice: the first release year alone until a later year, then "first–this".
std::string AboutYears(const std::string& firstyear, int thisyear);
// The whole text: version, notice, contact, web site, terms and build id, one piece a line.
std::string AboutText(const std::string& version, const std::string& buildid, int thisyear);

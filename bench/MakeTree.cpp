// Writes the deterministic tree that bench/run.py searches: the same arguments give the same bytes.
//
//   quarrow_maketree OUTDIR TOTAL_BYTES FILE_COUNT
//
// OUTDIR/tree   FILE_COUNT CSV files of about TOTAL_BYTES together: comma, semicolon or TAB separated,
//               quoted fields, doubled quotes, about 7 % of lines with accented UTF-8, some CRLF, some
//               BOM, some without a final line end; the largest ones (160 MB in a 1 GB tree) alone in
//               tree/big0, tree/big1.
// OUTDIR/small  10,000 files of about 1 KB;  OUTDIR/one/all.csv  the same bytes in one file.
// OUTDIR/terms.env  the terms planted in the data, with how often they were written.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// splitmix64: the same numbers on every machine and compiler.
uint64_t g_state = 0x5eed0fc5f11e5ULL;
// One global state feeds all draws, so adding, dropping or moving a single call changes the data
// generated after it.
uint64_t Next()
{
    uint64_t z = (g_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// Dropping 11 bits leaves 53, which a double holds exactly; the result is at least 0 and always
// below 1.
double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
size_t Below(size_t n) { return static_cast<size_t>(Uniform() * static_cast<double>(n)); }
// A skew above 1 favours the front of the list: with 40 entries and a draw of 0.5, skew 1 gives
// index 20 and skew 1.3 gives 0.406 * 40, so index 16. The min keeps a product rounded up to N
// inside the array.
template <size_t N>
const char* Pick(const char* const (&list)[N], double skew = 1.0)
{
    return list[std::min(N - 1, static_cast<size_t>(std::pow(Uniform(), skew) * N))];
}

// The planted terms: no other word of the lists holds them.
constexpr const char* kRare = "Quillfeather";    // last name, about 40 lines per GB
// At about 160 bytes a line, a GB has 6.25 million lines, and this share of them is 40.
constexpr double kRareShare = 6.4e-6;
constexpr const char* kCommon = "Hallowmere";    // city, 12 % of lines
constexpr double kCommonShare = 0.12;
// Record also builds the e-mail from the first name, so such a line holds this term a second time
// in lower case.
constexpr const char* kFirst = "Ottoline";       // first name, 10 % of lines
constexpr double kFirstShare = 0.10;
constexpr const char* kStreet = "Brackenridge";  // street, 1 % of lines
constexpr double kStreetShare = 0.01;
constexpr double kAccentShare = 0.07;

// Order matters in the lists that Record picks from with a skew: earlier names turn up more often.
const char* const kFirstNames[] = {"James", "Mary", "John", "Patricia", "Robert", "Jennifer", "Michael", "Linda",
    "William", "Elizabeth", "David", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah",
    "Charles", "Karen", "Daniel", "Nancy", "Matthew", "Lisa", "Anthony", "Betty", "Mark", "Margaret", "Donald",
    "Sandra", "Steven", "Ashley", "Paul", "Kimberly", "Andrew", "Emily", "Joshua", "Donna", "Kenneth", "Michelle"};
const char* const kLastNames[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis",
    "Rodriguez", "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore",
    "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark", "Ramirez", "Lewis",
    "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Torres", "Nguyen", "Hill", "Flores"};
const char* const kStreets[] = {"High", "Station", "Main", "Park", "Church", "Victoria", "Green", "Manor", "Kings",
    "Queens", "Mill", "Grange", "Meadow", "Chapel", "School", "North", "South", "West", "Albert", "Baker", "Oxford",
    "Cambridge", "York", "Windsor", "Elm", "Oak", "Cedar", "Willow", "Orchard", "Bridge"};
const char* const kStreetKinds[] = {"Street", "Road", "Lane", "Avenue", "Close", "Way", "Drive"};
const char* const kCities[] = {"London", "Manchester", "Birmingham", "Leeds", "Glasgow", "Sheffield", "Bristol",
    "Liverpool", "Edinburgh", "Cardiff", "Leicester", "Coventry", "Bradford", "Belfast", "Nottingham", "Hull",
    "Newcastle", "Stoke", "Southampton", "Derby", "Portsmouth", "Brighton", "Plymouth", "Reading", "Luton",
    "Wolverhampton", "Bolton", "Aberdeen", "Norwich", "Swansea"};
const char* const kCountries[] = {"United Kingdom", "Ireland", "France", "Germany", "Spain", "Netherlands",
    "Belgium", "Italy"};
const char* const kDomains[] = {"example.org", "example.com", "mail.example.net"};
const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit", "sed",
    "do", "eiusmod", "tempor", "incididunt", "ut", "labore", "et", "dolore", "magna", "aliqua", "enim", "ad",
    "minim", "veniam", "quis", "nostrud", "exercitation", "ullamco", "laboris", "nisi", "aliquip", "ex", "ea",
    "commodo", "consequat", "order", "delivery", "invoice", "returned", "pending", "paid", "refund", "customer",
    "account", "priority"};
const char* const kAccentedFirst[] = {"José", "Zoë", "Renée", "Søren", "Łukasz", "Øystein", "Hélène", "Jürgen",
    "Inès", "Çağla"};
const char* const kAccentedLast[] = {"Müller", "Ångström", "Groß", "Núñez", "Dvořák", "Łódzki", "Şahin",
    "Ólafsson", "Ærøe", "Σοφία"};
const char* const kAccentedCities[] = {"Zürich", "Kraków", "São Paulo", "Malmö", "Besançon", "Düsseldorf",
    "Škofja Loka", "Reykjavík", "İstanbul", "Köln"};
// Must keep the order of the fields Record returns, since both are written by position. Last Name
// being third is also what makes it grid column D in terms.env.
const char* const kHeader[] = {"Id", "First Name", "Last Name", "Street", "City", "Postcode", "Country", "Email",
    "Phone", "Amount", "Date", "Note"};

struct Counts {
    uint64_t lines = 0, rare = 0, common = 0, first = 0, street = 0, accented = 0;
};

// The defaults describe the plainest file: commas, LF, no BOM and a final line end. The small
// files use them unchanged.
struct Style {
    char delim = ',';
    bool crlf = false;
    bool bom = false;
    bool finalEol = true;
};

void AddField(std::string& out, const std::string& field, char delim, bool first)
{
    if (!first)
        out += delim;
    // The random draw happens only when neither test before it has already forced quotes, so
    // reordering the conditions would change the data that follows. Line breaks need no test
    // because no field made here holds one.
    const bool quote = field.find(delim) != std::string::npos || field.find('"') != std::string::npos
        || Uniform() < 0.15;
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        // A quote inside a quoted field is written twice: said "paid" becomes "said ""paid""".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AddLine(std::string& out, const std::vector<std::string>& fields, const Style& style)
{
    for (size_t i = 0; i < fields.size(); ++i)
        AddField(out, fields[i], style.delim, i == 0);
    out += style.crlf ? "\r\n" : "\n";
}

std::vector<std::string> Record(uint64_t id, const Style& style, Counts& counts)
{
    std::string first = Uniform() < kFirstShare ? kFirst : Pick(kFirstNames, 1.3);
    std::string last = Uniform() < kRareShare ? kRare : Pick(kLastNames, 1.3);
    std::string city = Uniform() < kCommonShare ? kCommon : Pick(kCities, 1.5);
    if (Uniform() < kAccentShare) {
        ++counts.accented;
        // The planted city keeps its share: such a line gets its accent in the first name.
        const size_t field = Below(3);
        // 0 means the first name, 1 the last name and 2 the city. A 2 on a line with the planted
        // city falls through to the first name. A planted first or last name can be replaced here.
        if (field == 1)
            last = Pick(kAccentedLast);
        else if (field == 2 && city != kCommon)
            city = Pick(kAccentedCities);
        else
            first = Pick(kAccentedFirst);
    }
    // Counted from the final values, because the accent step may have overwritten a planted name.
    // Each comparison adds 0 or 1.
    counts.first += first == kFirst;
    counts.rare += last == kRare;
    counts.common += city == kCommon;

    std::string street = std::to_string(1 + Below(240)) + " ";
    if (Uniform() < kStreetShare) {
        street += kStreet;
        ++counts.street;
    } else {
        street += Pick(kStreets);
    }
    street += std::string(" ") + Pick(kStreetKinds);
    // The comma in this suffix forces quotes in comma separated files, but not in semicolon or TAB
    // ones.
    if (Uniform() < 0.3)
        street += ", Flat " + std::to_string(1 + Below(40));

    // The longest result, such as "AB20 9CD", takes 9 bytes with its terminator.
    char postcode[16];
    std::snprintf(postcode, sizeof postcode, "%c%c%zu %zu%c%c", 'A' + static_cast<int>(Below(26)),
                  'A' + static_cast<int>(Below(26)), 1 + Below(20), Below(10), 'A' + static_cast<int>(Below(26)),
                  'A' + static_cast<int>(Below(26)));
    // Lowering byte by byte suits only ASCII, so a first name with any other byte gives "user" in
    // the address. The id keeps addresses distinct either way.
    const bool ascii = std::all_of(first.begin(), first.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string mailname = ascii ? first : std::string("user");
    for (char& c : mailname)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string email = mailname + "." + std::to_string(id) + "@" + Pick(kDomains);
    char phone[32];
    std::snprintf(phone, sizeof phone, "+44 20 %04zu %04zu", Below(10000), Below(10000));
    char amount[32];
    // Semicolon files get a decimal comma, as in 1234,05, which needs no quotes there; the others
    // get a point.
    std::snprintf(amount, sizeof amount, "%zu%c%02zu", Below(5000), style.delim == ';' ? ',' : '.', Below(100));
    char date[16];
    // Years run from 2015 to 2024, and stopping at day 28 makes the date valid in every month.
    std::snprintf(date, sizeof date, "20%02zu-%02zu-%02zu", 15 + Below(10), 1 + Below(12), 1 + Below(28));
    std::string note;
    // The word count, 0 to 6, is drawn once before the loop; drawing it in the condition would
    // change the limit at each step.
    for (size_t w = 0, n = Below(7); w < n; ++w) {
        if (w)
            note += ' ';
        note += Pick(kWords, 1.2);
    }
    // These notes supply the embedded quotes that AddField has to double.
    if (Uniform() < 0.03) {
        if (!note.empty())
            note += ' ';
        note += "said \"";
        note += Pick(kWords);
        note += '"';
    }

    ++counts.lines;
    return {std::to_string(id), first, last, street, city, postcode, Pick(kCountries), email, phone, amount, date, note};
}

// One file of at least `bytes` bytes (whole lines); its first line names the columns.
std::string MakeFile(uint64_t bytes, const Style& style, uint64_t& nextid, Counts& counts)
{
    std::string out;
    // The loop below passes the wanted size by less than one line, so the extra 512 bytes spare a
    // reallocation at the end.
    out.reserve(bytes + 512);
    if (style.bom)
        out += "\xEF\xBB\xBF";
    AddLine(out, std::vector<std::string>(std::begin(kHeader), std::end(kHeader)), style);
    // The title line counts towards the size. The caller's id runs on from file to file, so no two
    // records share one.
    while (out.size() < bytes)
        AddLine(out, Record(nextid++, style, counts), style);
    // AddLine has just ended the text with CRLF or LF, so two bytes or one come off.
    if (!style.finalEol)
        for (int i = style.crlf ? 2 : 1; i > 0; --i)
            out.pop_back();
    return out;
}

// Any failure ends the program with status 1, so a partial tree is not reported as a success.
// fclose is checked too, because buffered bytes may fail only when they are flushed.
void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

Style RandomStyle()
{
    Style s;
    const double d = Uniform();
    // A single draw splits the files 60 % comma, 25 % semicolon and 15 % TAB; 0.7, for example,
    // gives a semicolon.
    s.delim = d < 0.6 ? ',' : d < 0.85 ? ';' : '\t';
    s.crlf = Uniform() < 0.2;
    s.bom = Uniform() < 0.1;
    s.finalEol = Uniform() >= 0.05;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTDIR TOTAL_BYTES FILE_COUNT\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    const uint64_t total = std::strtoull(argv[2], nullptr, 10);
    const int files = std::atoi(argv[3]);
    // Text that is not a number parses as 0 and is refused here as well. Three files leave at
    // least one for the spread sizes after the two large ones.
    if (total < 1000000 || files < 3) {
        std::fprintf(stderr, "want at least 1 MB and 3 files\n");
        return 2;
    }

    // A few large files: 160 MB in a tree of 800 MB or more, else one of a sixth of the tree.
    const int bigCount = total >= 800000000ULL ? 2 : 1;
    // A total of 1 GB gives two files of 160 MB and leaves 680 MB for the rest; 600 MB gives one
    // of 100 MB and leaves 500 MB.
    const uint64_t bigBytes = total >= 800000000ULL ? 160000000ULL : total / 6;
    const int restCount = files - bigCount;
    const uint64_t restBytes = total - bigCount * bigBytes;
    // The other files' sizes spread evenly on a log scale from 4 KB to 8 MB, scaled to the total.
    std::vector<double> weights(static_cast<size_t>(restCount));
    // Drawing evenly on the logarithm makes small files as likely as large ones: a draw of 0.5
    // gives about 179 KB, the geometric middle, not 4 MB. Only the ratio of a weight to this sum
    // matters later.
    double sum = 0;
    for (double& w : weights)
        sum += (w = std::exp(std::log(4e3) + Uniform() * (std::log(8e6) - std::log(4e3))));

    Counts counts;
    uint64_t nextid = 1;
    for (int b = 0; b < bigCount; ++b) {
        Style style;
        // big0 ends its lines with LF and big1 with CRLF, so a tree with both covers each kind at
        // full size.
        style.crlf = b % 2 == 1;
        const std::string name = "big" + std::to_string(b);
        Write(out / "tree" / name / (name + ".csv"), MakeFile(bigBytes, style, nextid, counts));
    }
    for (int i = 0; i < restCount; ++i) {
        const Style style = RandomStyle();
        const auto bytes = static_cast<uint64_t>(weights[static_cast<size_t>(i)] / sum * static_cast<double>(restBytes));
        // Spreads the files over 80 folders in turn: file 123 goes to g3/h4, as 123 / 10 is 12 and
        // 12 % 8 is 4.
        const fs::path dir = out / "tree" / ("g" + std::to_string(i % 10)) / ("h" + std::to_string(i / 10 % 8));
        Write(dir / ("part" + std::to_string(i) + ".csv"), MakeFile(bytes, style, nextid, counts));
    }
    const Counts treeCounts = counts;

    // Many small files and one file of the same bytes.
    std::string all;
    // Kept apart from the tree's counts, so the numbers in terms.env describe the tree alone.
    Counts smallCounts;
    for (int i = 0; i < 10000; ++i) {
        const std::string bytes = MakeFile(900, Style{}, nextid, smallCounts);
        char name[32];
        std::snprintf(name, sizeof name, "s%05d.csv", i);
        Write(out / "small" / name, bytes);
        // Joining is clean because the default style has a final line end and no BOM. Each piece
        // brings its title line, so all.csv holds 10,000 of them.
        all += bytes;
    }
    Write(out / "one" / "all.csv", all);

    std::string env;
    auto put = [&env](const char* key, const std::string& value) { env += std::string(key) + "=" + value + "\n"; };
    // The terms are given in lower case while the data capitalises them, so finding them in their
    // own columns takes a search that ignores case.
    put("RARE", "quillfeather");
    put("RARE_COLUMN", "D"); // the grid column of Last Name: A holds the row number
    put("COMMON", "hallowmere");
    put("FIRST", "ottoline");
    put("STREET", "brackenridge");
    put("TREE_LINES", std::to_string(treeCounts.lines));
    put("TREE_RARE_LINES", std::to_string(treeCounts.rare));
    put("TREE_COMMON_LINES", std::to_string(treeCounts.common));
    put("TREE_ACCENTED_LINES", std::to_string(treeCounts.accented));
    put("BIG_BYTES", std::to_string(bigBytes));
    Write(out / "terms.env", env);
    std::printf("%s", env.c_str());
    return 0;
}

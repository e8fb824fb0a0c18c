#pragma once
// Searches a list of files on worker threads, one per core, ahead of the caller, and hands the results
// back strictly in list order, a piece of a file at a time. A worker opens each file once and reads its
// title line; files whose data are larger than a piece are then cut into pieces at plain byte offsets,
// all read through that one descriptor, and the searcher finds the line starts. One worker is a thread
// like any other, reading whole files, so the caller only ever waits; only when the system gives no
// thread at all does the caller search itself, exactly as a plain loop over FileSearcher would.
//
// The caller (one thread) takes file 0's pieces from 0 up to the one marked last, then file 1's, and so
// on; it may stop at any point. Workers never take a new file more than `window` files ahead of the
// caller, nor go on while the results they hold, finished or in flight, exceed `budgetBytes`; the piece
// the caller waits for can always be searched, so the caller never waits forever. The workers own
// what they use: the pool's end stops them but waits for none, so one caught in a read that blocks is
// left to end on its own.
#include "search/FileResult.h"
#include "search/FileSearcher.h"
#include "search/SearchPlan.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SearchPool {
public:
    struct Shape {
        int workers = 0;                       // 0: one per core, at most 16
        uint64_t pieceBytes = uint64_t{1} << 20; // one worker reads whole files
        int64_t budgetBytes = int64_t{16} << 20;
        size_t window = 1024;                  // files a worker may be ahead of the caller
        // For tests: called on a worker just before it reads a piece; it may block, or change the file.
        std::function<void(size_t file, size_t piece)> beforePiece;
    };
    // Called on the caller's thread with the hits of the piece so far: while it waits for a piece whose
    // count grew, once after a piece with lines, or for every read when the caller searches. Returns
    // false to stop the search.
    using Poll = PieceSearcher::Poll;
    // Called on the caller's thread at least every waitMs while it waits for a piece; returns false to
    // stop the search.
    using Wait = std::function<bool()>;
    // A quarter of the window's 40 ms event pump, so that the pump, which lets events through once 40 ms
    // have passed, is never a whole wait late.
    static constexpr int waitMs = 10;

    // files: native paths. keepRows: rows kept over the whole search; every hit is counted.
    SearchPool(const SearchPlan& plan, std::vector<std::string> files, int64_t keepRows, Shape shape);
    ~SearchPool(); // stops the workers without waiting for them
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;

    // The terms as the lookup leaves them.
    const std::vector<std::string>& Terms() const { return inline_.Terms(); }

    // The result of piece `piece` of file `file`, valid until the next call. last: the file's last
    // piece (also when the file could not be opened, or a read of it failed: result.error). When the
    // poll or the wait says stop, or after Cancel, the result is marked stopped; a piece not yet
    // searched then comes back opened, stopped and empty. Its rows are at most what the search still
    // keeps; all hits are counted. Each result's lines follow the last one's in the bytes read, even
    // when the file changes under the search.
    FileResult& Take(size_t file, size_t piece, const Poll& poll, const Wait& wait, bool& last);
    // Stops every worker at its next read.
    void Cancel();

    // For tests: the bytes of the results the workers hold, finished or in flight, not yet taken.
    int64_t HeldBytes() const;
    // For tests: blocks until no worker can go on without the caller: each waits for room or for the
    // caller to take results, or has ended.
    void WaitSettled();
    // For tests: the workers of every pool that have not ended, and a wait until there are none (false
    // when the time runs out first).
    static int RunningWorkers();
    static bool WaitForWorkers(std::chrono::milliseconds most);

    // Workers for this machine: its cores, or the CPUs this process may run on if fewer, at most 16.
    static int CoreWorkers();

private:
    struct Core;

    FileSearcher inline_;
    FileResult taken_;
    std::shared_ptr<Core> core_;
};

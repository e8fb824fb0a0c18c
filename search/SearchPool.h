#pragma once
// Searches a list of files on worker threads, one per core, ahead of the caller, and hands the results
// back strictly in list order, a piece of a file at a time. Files larger than a piece are cut into
// pieces at plain byte offsets, unless their first line is longer than a piece; the searcher finds the
// line starts. With one worker it searches on the
// caller's thread instead, whole files at a time, exactly as a plain loop over FileSearcher would.
//
// The caller (one thread) takes file 0's pieces from 0 up to the one marked last, then file 1's, and so
// on; it may stop at any point. Workers never take a new file more than `window` files ahead of the
// caller, nor while the finished results not yet taken hold more than `budgetBytes`; the piece the
// caller waits for can always be searched, so the caller never waits forever.
#include "search/FileResult.h"
#include "search/FileSearcher.h"
#include "search/SearchPlan.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SearchPool {
public:
    struct Shape {
        int workers = 0;                       // 0: one per core, at most 16
        uint64_t pieceBytes = uint64_t{1} << 20;
        int64_t budgetBytes = int64_t{16} << 20;
        size_t window = 1024;                  // files a worker may be ahead of the caller
    };
    // Called on the caller's thread with the hits of the piece so far: for every line when the caller
    // searches, else once after a piece with lines. Returns false to stop the search.
    using Poll = FileSearcher::Poll;
    // Called on the caller's thread at least every waitMs while it waits for a piece; returns false to
    // stop the search.
    using Wait = std::function<bool()>;
    // A quarter of the window's 40 ms event pump, so that the pump, which lets events through once 40 ms
    // have passed, is never a whole wait late.
    static constexpr int waitMs = 10;

    // files: native paths. keepRows: rows kept over the whole search; every hit is counted.
    SearchPool(const SearchPlan& plan, std::vector<std::string> files, int64_t keepRows, Shape shape);
    ~SearchPool(); // stops and joins the workers
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;

    // The terms as the lookup leaves them.
    const std::vector<std::string>& Terms() const { return inline_.Terms(); }

    // The result of piece `piece` of file `file`, valid until the next call. last: the file's last
    // piece (also when the file could not be opened). When the poll or the wait says stop, or after
    // Cancel, the result is marked stopped; a piece not yet searched then comes back opened, stopped
    // and empty. Its rows are at most what the search still keeps; all hits are counted.
    FileResult& Take(size_t file, size_t piece, const Poll& poll, const Wait& wait, bool& last);
    // Stops every worker at its next line.
    void Cancel();

    // Workers for this machine: its cores, or the CPUs this process may run on if fewer, at most 16.
    static int CoreWorkers();
    // The shape a search in the window uses; tests may set another (a default Shape puts it back).
    static Shape WindowShape();
    static void SetWindowShape(const Shape& shape);

private:
    struct PieceSlot {
        FileResult result;
        std::atomic<bool> done{false}; // set once result is whole; the caller may then take it
    };
    struct FileState {
        PieceSlot first;                    // piece 0, there from the start
        std::atomic<size_t> pieces{0};      // set before first.done
        std::vector<std::unique_ptr<PieceSlot>> parts; // pieces 1 on, under the lock
    };
    struct Job {
        size_t file = 0, piece = 0;
    };
    struct Rest {
        size_t next = 1, pieces = 1; // the next piece to begin, and the file's pieces
    };

    void Work();
    bool ClaimFile(Job& job); // a new file, without the lock
    // These run under the lock.
    bool Claim(Job& job);
    bool WorthWaking() const;
    PieceSlot* Slot(size_t file, size_t piece);
    void Wake();

    static uint64_t Pack(size_t file, size_t piece) { return uint64_t{file} << 32 | piece; }
    bool IsTarget(const Job& job) const { return target_.load() == Pack(job.file, job.piece); }
    size_t TargetFile() const { return static_cast<size_t>(target_.load() >> 32); }
    static int64_t Bytes(const FileResult& r);

    const SearchPlan plan_;
    const std::vector<std::string> files_;
    const int64_t keepRows_;
    Shape shape_;
    int workers_ = 1;
    FileSearcher inline_;
    FileResult taken_;

    // Files and pieces are claimed and handed over through atomics; the lock guards rest_, the parts
    // of cut files and the sleeps.
    std::mutex mutex_;
    std::condition_variable workerWake_, callerWake_;
    std::atomic<bool> cancel_{false};
    std::vector<FileState> state_;
    std::map<size_t, Rest> rest_;        // files whose later pieces are not all begun
    std::atomic<int64_t> restPieces_{0}; // the pieces in rest_
    std::atomic<size_t> nextFile_{0};    // the first file no worker has begun
    std::atomic<uint64_t> target_{0};    // the piece the caller takes next, packed
    std::atomic<int64_t> handedHits_{0}; // hits taken by the caller so far
    std::atomic<int64_t> readyBytes_{0}; // finished results not yet taken
    std::atomic<int> idle_{0};           // workers asleep or about to be
    std::vector<std::thread> threads_;
};

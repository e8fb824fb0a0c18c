#pragma once
// Searches a list of files on worker threads, one per core, ahead of the caller, and hands the results
// back strictly in list order, a piece of a file at a time. Files larger than a piece are cut into
// pieces at plain byte offsets; the searcher finds the line starts. With one worker it searches on the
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
        uint64_t pieceBytes = uint64_t{4} << 20;
        int64_t budgetBytes = int64_t{16} << 20;
        size_t window = 1024;                  // files a worker may be ahead of the caller
    };
    // Called on the caller's thread with the hits of the piece so far: for every line when the caller
    // searches, else once after a piece with lines. Returns false to stop the search.
    using Poll = FileSearcher::Poll;
    // Called on the caller's thread at least every waitMs while it waits for a piece; returns false to
    // stop the search.
    using Wait = std::function<bool()>;
    static constexpr int waitMs = 40;

    // files: native paths. keepRows: rows kept over the whole search; every hit is counted.
    SearchPool(const SearchPlan& plan, std::vector<std::string> files, int64_t keepRows, Shape shape);
    ~SearchPool(); // stops and joins the workers
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;

    // The terms as the lookup leaves them.
    const std::vector<std::string>& Terms() const { return inline_.Terms(); }
    int Workers() const { return workers_; }

    // The result of piece `piece` of file `file`, valid until the next call. last: the file's last
    // piece. When the poll says stop, the result is marked stopped; a piece still being searched then
    // comes back opened, stopped and empty. Its rows are at most what the search still keeps.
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
        bool done = false;
    };
    struct FileState {
        size_t pieces = 0; // 0 until the worker of its first piece has sized it
        std::vector<std::unique_ptr<PieceSlot>> parts;
    };
    struct Job {
        size_t file = 0, piece = 0;
    };
    struct Rest {
        size_t next = 1, pieces = 1; // the next piece to begin, and the file's pieces
    };

    void Work();
    // These run under the lock.
    bool NextJob(Job& job) const;
    bool Claim(Job& job);
    bool WorthWaking() const;
    bool IsTarget(const Job& job) const { return job.file == targetFile_ && job.piece == targetPiece_; }
    static int64_t Bytes(const FileResult& r);

    const SearchPlan plan_;
    const std::vector<std::string> files_;
    const int64_t keepRows_;
    Shape shape_;
    int workers_ = 1;
    FileSearcher inline_;
    FileResult taken_;

    std::mutex mutex_;
    std::condition_variable workerWake_, callerWake_;
    std::atomic<bool> cancel_{false};
    std::vector<FileState> state_;
    std::map<size_t, Rest> rest_; // files whose later pieces are not all begun
    size_t nextFile_ = 0;    // the first file no worker has begun
    size_t targetFile_ = 0, targetPiece_ = 0; // what the caller takes next
    int64_t handedHits_ = 0; // hits taken by the caller so far
    int64_t readyBytes_ = 0; // finished results not yet taken
    int idle_ = 0;
    std::vector<std::thread> threads_;
};

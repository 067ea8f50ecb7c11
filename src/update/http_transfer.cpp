/*
 * Performs HTTP GETs through libcurl, opened at run time and called through a table of function
 * pointers. HttpGet sets up one handle per call and blocks until the transfer ends; meanwhile
 * libcurl calls OnData with body bytes and OnProgress to ask whether to stop, both on the calling
 * thread and both using the Transfer on HttpGet's stack. Success depends on libcurl's code, the
 * HTTP status and the byte count together.
 */
#include "update/http_transfer.h"

#include <dlfcn.h>

#include <mutex>

#include <curl/curl.h>

namespace {

// libcurl and the two dozen libraries it brings (TLS, Kerberos, LDAP, SSH)
// are loaded on the first transfer, not with the program: most starts never
// look for an update, and loading them cost every start about 30 ms and
// 4 MB. The calls go through this table, filled from the library's soname.
struct CurlApi {
    // decltype takes the signatures from curl.h without using the functions, so the program needs
    // no link to libcurl.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

template <typename F>
bool Find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Null when libcurl cannot be loaded: every transfer then fails.
const CurlApi* Curl() {
    // The static initialiser runs once, even when several threads arrive together. A failed load
    // is remembered too and not tried again.
    static const CurlApi* api = [] () -> const CurlApi* {
        // Stays loaded for the life of the process, like a linked library.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        static CurlApi found;
        if (library == nullptr || !Find(library, "curl_global_init", found.globalInit) ||
            !Find(library, "curl_easy_init", found.init) || !Find(library, "curl_easy_setopt", found.setopt) ||
            !Find(library, "curl_easy_perform", found.perform) ||
            !Find(library, "curl_easy_getinfo", found.getinfo) ||
            !Find(library, "curl_easy_cleanup", found.cleanup) ||
            !Find(library, "curl_slist_append", found.slistAppend) ||
            !Find(library, "curl_slist_free_all", found.slistFreeAll))
            return nullptr;
        found.globalInit(CURL_GLOBAL_DEFAULT);
        return &found;
    }();
    return api;
}

// Guards caFile, which may be set while a transfer starts on another thread.
std::mutex caMutex;
std::string caFile;

// State of one transfer, handed to both callbacks. The pointers borrow HttpGet's arguments and are
// valid only during that call.
struct Transfer {
    CURL* curl;
    const HttpOptions* options;
    const HttpSink* sink;
    HttpResult result;
    bool lengthKnown = false;
};

// Called on the first body bytes, when the headers are in, and again after the transfer for a body
// that was empty. The first call settles the answer; announced is left alone when libcurl knows no
// length.
void LearnLength(Transfer& t) {
    if (t.lengthKnown) return;
    t.lengthKnown = true;
    curl_off_t length = -1;
    if (Curl()->getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        t.result.announced = length;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    LearnLength(t);
    // Tested before the bytes are counted or passed on, so the sink gets no more than maxBytes.
    // With a limit of 100 and 90 received, a block of 20 is refused whole and received stays 90.
    // Returning 0 for it makes libcurl abort.
    if (t.result.received + std::int64_t(n) > t.options->maxBytes) {
        t.result.tooLarge = true;
        return 0;
    }
    t.result.received += std::int64_t(n);
    if (*t.sink && !(*t.sink)(data, n, t.result.announced)) return 0;
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    Transfer& t = *static_cast<Transfer*>(user);
    // libcurl also calls this while no data arrives, so a stalled transfer can still be stopped. A
    // non-zero return aborts it.
    if (t.options->stop && t.options->stop()) {
        t.result.cancelled = true;
        return 1;
    }
    return 0;
}

}  // namespace

void SetTrustedCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(caMutex);
    caFile = path;
}

HttpResult HttpGet(const std::string& url, const HttpOptions& options, const HttpSink& sink) {
    const CurlApi* curl = Curl();
    if (curl == nullptr) {
        HttpResult failed;
        failed.curlCode = CURLE_FAILED_INIT;
        return failed;
    }
    Transfer t{curl->init(), &options, &sink, {}};
    if (t.curl == nullptr) return t.result;
    curl_slist* headers = nullptr;
    // libcurl copies the strings but not the list, which must therefore live until the transfer is
    // over.
    for (const std::string& h : options.headers) headers = curl->slistAppend(headers, h.c_str());
    std::string ca;
    {
        // Copied so that the lock is not held during the transfer.
        std::lock_guard<std::mutex> lock(caMutex);
        ca = caFile;
    }
    curl->setopt(t.curl, CURLOPT_URL, url.c_str());
    curl->setopt(t.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which would be unsafe with transfers on
    // worker threads.
    curl->setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
    // A status of 400 or more fails here, so the server's error page does not reach the sink as if
    // it were the file.
    curl->setopt(t.curl, CURLOPT_FAILONERROR, 1L);
    curl->setopt(t.curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl->setopt(t.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->setopt(t.curl, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    // Refuses a body whose announced length is too big before it is fetched; OnData catches one
    // that announced none.
    curl->setopt(t.curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    curl->setopt(t.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->setopt(t.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty()) curl->setopt(t.curl, CURLOPT_CAINFO, ca.c_str());
    if (options.http10) curl->setopt(t.curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    if (headers != nullptr) curl->setopt(t.curl, CURLOPT_HTTPHEADER, headers);
    curl->setopt(t.curl, CURLOPT_WRITEFUNCTION, OnData);
    curl->setopt(t.curl, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default; without this OnProgress would not run and stop would go
    // unasked.
    curl->setopt(t.curl, CURLOPT_NOPROGRESS, 0L);
    curl->setopt(t.curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl->setopt(t.curl, CURLOPT_XFERINFODATA, &t);

    const CURLcode code = curl->perform(t.curl);
    t.result.curlCode = int(code);
    // OnData may not have run in this case, so the flag is set here as well.
    if (code == CURLE_FILESIZE_EXCEEDED) t.result.tooLarge = true;
    curl->getinfo(t.curl, CURLINFO_RESPONSE_CODE, &t.result.status);
    LearnLength(t);
    // A body that ended before its announced length is cut off, whatever
    // the library made of it.
    // Redirections are not followed: their page is not the file asked for.
    t.result.ok = code == CURLE_OK && !t.result.tooLarge && t.result.status >= 200 && t.result.status < 300 &&
                  (t.result.announced < 0 || t.result.announced == t.result.received);
    curl->slistFreeAll(headers);
    curl->cleanup(t.curl);
    return t.result;
}

// Collects the body in memory. After a failure body may hold the part that arrived, so ok must be
// checked first.
HttpResult HttpGet(const std::string& url, const HttpOptions& options, std::string& body) {
    body.clear();
    return HttpGet(url, options, [&body](const char* data, std::size_t size, std::int64_t) {
        body.append(data, size);
        return true;
    });
}

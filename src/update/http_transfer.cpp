#include "update/http_transfer.h"

#include <mutex>

#include <curl/curl.h>

namespace {

std::mutex caMutex;
std::string caFile;

struct Transfer {
    CURL* curl;
    const HttpOptions* options;
    const HttpSink* sink;
    HttpResult result;
    bool lengthKnown = false;
};

void LearnLength(Transfer& t) {
    if (t.lengthKnown) return;
    t.lengthKnown = true;
    curl_off_t length = -1;
    if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        t.result.announced = length;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    LearnLength(t);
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
    if (t.options->stop && t.options->stop()) {
        t.result.cancelled = true;
        return 1;
    }
    return 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void SetTrustedCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(caMutex);
    caFile = path;
}

HttpResult HttpGet(const std::string& url, const HttpOptions& options, const HttpSink& sink) {
    GlobalInit();
    Transfer t{curl_easy_init(), &options, &sink, {}};
    if (t.curl == nullptr) return t.result;
    curl_slist* headers = nullptr;
    for (const std::string& h : options.headers) headers = curl_slist_append(headers, h.c_str());
    std::string ca;
    {
        std::lock_guard<std::mutex> lock(caMutex);
        ca = caFile;
    }
    curl_easy_setopt(t.curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(t.curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(t.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(t.curl, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    curl_easy_setopt(t.curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    curl_easy_setopt(t.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty()) curl_easy_setopt(t.curl, CURLOPT_CAINFO, ca.c_str());
    if (options.http10) curl_easy_setopt(t.curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    if (headers != nullptr) curl_easy_setopt(t.curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(t.curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(t.curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFODATA, &t);

    const CURLcode code = curl_easy_perform(t.curl);
    t.result.curlCode = int(code);
    if (code == CURLE_FILESIZE_EXCEEDED) t.result.tooLarge = true;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &t.result.status);
    LearnLength(t);
    // A body that ended before its announced length is cut off, whatever
    // the library made of it.
    // Redirections are not followed: their page is not the file asked for.
    t.result.ok = code == CURLE_OK && !t.result.tooLarge && t.result.status >= 200 && t.result.status < 300 &&
                  (t.result.announced < 0 || t.result.announced == t.result.received);
    curl_slist_free_all(headers);
    curl_easy_cleanup(t.curl);
    return t.result;
}

HttpResult HttpGet(const std::string& url, const HttpOptions& options, std::string& body) {
    body.clear();
    return HttpGet(url, options, [&body](const char* data, std::size_t size, std::int64_t) {
        body.append(data, size);
        return true;
    });
}

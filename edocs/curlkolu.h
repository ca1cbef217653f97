#pragma once

#include <curl/curl.h>

namespace qv::edocs {

// One libcurl transfer with its header or recipient list, freed together.
struct CurlKolu {
    CURL* kol = curl_easy_init();
    curl_slist* liste = nullptr;
    CurlKolu() = default;
    CurlKolu(const CurlKolu&) = delete;
    CurlKolu& operator=(const CurlKolu&) = delete;
    ~CurlKolu()
    {
        curl_slist_free_all(liste);
        curl_easy_cleanup(kol);
    }
};

} // namespace qv::edocs

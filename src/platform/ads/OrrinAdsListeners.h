#pragma once
// The second ad network's report interfaces and their kinds. The SDK calls them on its report
// thread; an implementer hands the work to the main thread, and calls
// Advertisement::Forget(this) before it is destroyed.
#include <string>

namespace rs {

enum class OrrinAdsLoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class OrrinAdsShowError { NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, NO_CONNECTION, ALREADY_SHOWING, INTERNAL_ERROR };
enum class OrrinAdsShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

const char* OrrinAdsLoadErrorName(OrrinAdsLoadError error);
const char* OrrinAdsShowErrorName(OrrinAdsShowError error);
const char* OrrinAdsShowCompletionStateName(OrrinAdsShowCompletionState state);

class OrrinAdsLoadListener {
public:
    virtual ~OrrinAdsLoadListener() = default;
    virtual void OnOrrinAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnOrrinAdsFailedToLoad(const std::string& placementId, OrrinAdsLoadError error, const std::string& message) = 0;
};

class OrrinAdsShowListener {
public:
    virtual ~OrrinAdsShowListener() = default;
    virtual void OnOrrinAdsShowFailure(const std::string& placementId, OrrinAdsShowError error, const std::string& message) = 0;
    virtual void OnOrrinAdsShowStart(const std::string& placementId) = 0;
    virtual void OnOrrinAdsShowClick(const std::string& placementId) = 0;
    virtual void OnOrrinAdsShowComplete(const std::string& placementId, OrrinAdsShowCompletionState state) = 0;
};

}  // namespace rs

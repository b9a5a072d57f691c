// Identifiers of outside services and addresses (advertisement units, web pages,
// mail), read from data/settings.json and laid over by --settings FILE. Nested objects
// are addressed with dots: Settings::Get("net.probeUrl"). "{data}" in a value stands
// for the shipped-data folder. No such identifier is a constant in code.
#pragma once

#include <string>
#include <string_view>

namespace vz::Settings {
// The value, or the empty text (and an error logged once) for an unknown key.
const std::string& Get(std::string_view key);
bool Has(std::string_view key);  // the key is in the settings

// Keys the platform and the game read.
inline constexpr std::string_view kAdsPublisherAccount = "ads.publisherAccount";
inline constexpr std::string_view kAdsInterstitial = "ads.interstitialUnit";
inline constexpr std::string_view kAdsRewardedVlipDouble = "ads.rewardedVlipDoubleUnit";
inline constexpr std::string_view kAdsRewardedOfflineDouble = "ads.rewardedOfflineDoubleUnit";
inline constexpr std::string_view kAdsRewardedExtraCoins = "ads.rewardedExtraCoinsUnit";
inline constexpr std::string_view kAdsRewardedTest = "ads.rewardedTestUnit";
// "true": the vlip result's doubling control shows the network's test advertisement.
inline constexpr std::string_view kAdsTestMode = "adsTestMode";
inline constexpr std::string_view kProbeUrl = "net.probeUrl";
inline constexpr std::string_view kVersionUrl = "net.versionUrl";
// true (the default) or false: false starts the game as --offline does.
inline constexpr std::string_view kRequireConnection = "net.requireConnection";
inline constexpr std::string_view kGameStorePage = "links.gameStorePage";
inline constexpr std::string_view kDeveloperStorePage = "links.developerStorePage";
inline constexpr std::string_view kPrivacyPolicyPage = "links.privacyPolicyPage";
inline constexpr std::string_view kTermsPage = "links.termsPage";
inline constexpr std::string_view kVideoChannel = "links.videoChannel";
inline constexpr std::string_view kSupportMail = "links.supportMail";
inline constexpr std::string_view kLanguage = "language";  // "" = from the system language
}  // namespace vz::Settings

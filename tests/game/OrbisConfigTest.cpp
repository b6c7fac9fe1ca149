// The services kit's configuration objects, their resources and defaults, property access
// by name, the persistent singleton and the start-up hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "AdsTestSupport.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/services/AppsFlyerConfigureData.h"
#include "game/services/ConfigureDefaults.h"
#include "game/services/IronSourceConfigureData.h"
#include "game/services/MaxConfigureData.h"
#include "game/services/PersistentSingleton.h"
#include "game/services/Runner.h"

namespace {

using Orbis::BannerPosition;
using Orbis::PropertyValue;

// An asset root of its own with the given kit resources; the real one comes back after.
class ScratchAssets {
public:
    // The process id and a running counter keep the folder names apart, both between tests in one
    // run and between test programs running at once.
    explicit ScratchAssets(const std::map<std::string, std::string>& files) {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("tansy-orbis-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "1_Orbis/Resources");
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before the asset root changes.
        for (const auto& [name, text] : files) std::ofstream(root_ / "1_Orbis/Resources" / name) << text;
        eng::Resources::SetAssetRoot(root_.string());
    }
    // Restores the root before deleting the folder it pointed to. The error code form of
    // remove_all reports failure without throwing, as a destructor should not throw.
    ~ScratchAssets() {
        eng::Resources::SetAssetRoot(saved_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the same folder and restore the root a second time, so copying is
    // barred.
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

private:
    // Initialised before the constructor's body runs, so it holds the root from before the switch.
    std::string saved_ = eng::Resources::AssetRoot();
    std::filesystem::path root_;
};

// Every field has a different value, so a check can tell which default ended up in which property.
const char* kDefaults = R"({"AdApplicationId": "ca-app-pub-1111222233334444~5555666677",
  "NetworkAppKey": "abcdef012", "DeveloperKey": "Dev0Key1Of22Characters", "AppNumber": "1234567890"})";

std::optional<std::string> Text(const std::optional<PropertyValue>& v) { return Orbis::AsText(v); }

// Constructing a configuration object is what loads its resource, so the log capture has to exist
// first.
TEST(OrbisConfig, ShippedResourcesFillEveryProperty) {
    eng::LogCapture log;
    const Orbis::MaxConfigureData max;
    EXPECT_TRUE(max.SDKKey && max.BannerAdUnitId && max.InterstitialAdUnitId && max.RewardedAdUnitId &&
                max.AndroidAdmobAppID && max.IOSAdmobAppID);
    EXPECT_TRUE(max.UseBanner);
    EXPECT_EQ(max.BannerPosition, BannerPosition::Bottom);
    const Orbis::IronSourceConfigureData iron;
    EXPECT_TRUE(iron.AndroidKey && iron.IOSKey && iron.AndroidAdmobAppID && iron.IOSAdmobAppID);
    const Orbis::AppsFlyerConfigureData flyer;
    EXPECT_TRUE(flyer.DevKey && flyer.IOSAppID);
    EXPECT_TRUE(flyer.ApplyToPrefab);
    // Shipped resources must load without a single warning or error.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, eng::LogLevel::Warning) << line.text;
}

// The shipped defaults are placeholders, but of the shapes the real values have.
TEST(OrbisConfig, ShippedDefaultsHaveTheShapesOfRealKeys) {
    const Orbis::ConfigureDefaults d = Orbis::ConfigureDefaults::Load();
    ASSERT_TRUE(d.AdApplicationId && d.NetworkAppKey && d.DeveloperKey && d.AppNumber);
    // 11 leading characters, 16 digits, the tilde and 10 digits make 38.
    EXPECT_EQ(d.AdApplicationId->size(), 38u);
    EXPECT_TRUE(std::regex_match(*d.AdApplicationId, std::regex("[a-z-]{11}[0-9]{16}~[0-9]{10}")))
        << *d.AdApplicationId;
    EXPECT_TRUE(std::regex_match(*d.NetworkAppKey, std::regex("[0-9a-f]{9}")));
    EXPECT_TRUE(std::regex_match(*d.DeveloperKey, std::regex("[A-Za-z0-9]{22}")));
    EXPECT_TRUE(std::regex_match(*d.AppNumber, std::regex("[0-9]{10}")));
}

// A valid text replaces the whole object instead of merging into it. Whatever it leaves out falls
// to an empty text, false or Top, and not to the values the object had before loading.
TEST(OrbisConfig, ATextWithOnlyTheSdkKeyClearsEverythingElse) {
    ScratchAssets assets({{"orbis_defaults.json", kDefaults}, {"max_conf.json", R"({"SDKKey": "only-this"})"}});
    const Orbis::MaxConfigureData c;
    EXPECT_EQ(Text(c.GetPropertyValue("SDKKey")), "only-this");
    for (const char* none :
         {"BannerAdUnitId", "InterstitialAdUnitId", "RewardedAdUnitId", "AndroidAdmobAppID", "IOSAdmobAppID"})
        EXPECT_FALSE(c.GetPropertyValue(none)) << none << ": the default identifier is lost too";
    // Without any resource this is true and the position is Bottom, so both checks tell a cleared
    // property from an untouched one.
    EXPECT_EQ(c.GetPropertyValue("UseBanner"), std::optional<PropertyValue>(false));
    EXPECT_EQ(c.GetPropertyValue("BannerPosition"), std::optional<PropertyValue>(BannerPosition::Top));
}

TEST(OrbisConfig, DefaultsComeFromTheDefaultsResource) {
    // No config resources at all: each object keeps what it had before loading.
    ScratchAssets assets(std::map<std::string, std::string>{{"orbis_defaults.json", kDefaults}});
    eng::LogCapture log;
    const Orbis::MaxConfigureData max;
    EXPECT_FALSE(max.SDKKey);
    EXPECT_EQ(max.AndroidAdmobAppID, "ca-app-pub-1111222233334444~5555666677");
    // Both platforms take the one AdApplicationId from the defaults.
    EXPECT_EQ(max.IOSAdmobAppID, max.AndroidAdmobAppID);
    EXPECT_TRUE(max.UseBanner);
    EXPECT_EQ(max.BannerPosition, BannerPosition::Bottom);
    const Orbis::IronSourceConfigureData iron;
    EXPECT_EQ(iron.AndroidKey, "abcdef012");
    EXPECT_EQ(iron.IOSKey, "abcdef012");
    EXPECT_EQ(iron.AndroidAdmobAppID, max.AndroidAdmobAppID);
    EXPECT_TRUE(iron.UseBanner);
    const Orbis::AppsFlyerConfigureData flyer;
    EXPECT_EQ(flyer.DevKey, "Dev0Key1Of22Characters");
    EXPECT_EQ(flyer.IOSAppID, "1234567890");
    EXPECT_TRUE(flyer.ApplyToPrefab);
    // One error per missing resource, naming it and no value.
    for (const char* name : {"'max_conf'", "'ironsource_conf'", "'appsflyer_conf'"})
        EXPECT_TRUE(log.ContainsPart(name));
    // Messages may name a resource but must not repeat a key, as logs travel further than
    // configuration does.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("abcdef012"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("1111222233334444"), std::string::npos) << line.text;
    }
}

struct BadTextCase {
    const char* name;
    const char* text;
    // A part of the error message that must appear for this text.
    const char* reason;
};

class OrbisBadConfig : public ::testing::TestWithParam<BadTextCase> {};

// Bad text keeps the defaults and says why in one error line that quotes no value.
TEST_P(OrbisBadConfig, KeepsTheDefaultsAndLogsWithoutValues) {
    ScratchAssets assets({{"orbis_defaults.json", kDefaults}, {"max_conf.json", GetParam().text}});
    eng::LogCapture log;
    const Orbis::MaxConfigureData c;
    EXPECT_EQ(c.AndroidAdmobAppID, "ca-app-pub-1111222233334444~5555666677");
    // The wrong type case has a valid SDKKey ahead of the bad UseBanner, so this shows that
    // nothing is applied from a text that fails later on.
    EXPECT_FALSE(c.SDKKey);
    EXPECT_TRUE(c.UseBanner);
    // Exactly one line: a failure must be reported, but not once per property.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("'max_conf'"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find(GetParam().reason), std::string::npos) << log.Lines()[0].text;
    // Each bad text contains this word, so finding it in the message would mean that a value was
    // quoted.
    EXPECT_EQ(log.Lines()[0].text.find("SECRET"), std::string::npos) << log.Lines()[0].text;
}

// The closing lambda names each case after its own label, so a failure shows BrokenJson or
// WrongType instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Orbis, OrbisBadConfig,
    ::testing::Values(BadTextCase{"BrokenJson", R"({"SDKKey": "SECRET-KEY-123", "UseBanner": tru})", "not valid JSON"},
                      BadTextCase{"CutShort", R"({"SDKKey": "SECRET-KEY)", "not valid JSON"},
                      BadTextCase{"NotAnObject", R"(["SECRET"])", "not a JSON object"},
                      BadTextCase{"WrongType", R"({"SDKKey": "SECRET", "UseBanner": "yes"})", "UseBanner"}),
    [](const auto& p) { return std::string(p.param.name); });

struct PropertyOrderCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    std::vector<Orbis::PropertyInfo> (*get)();
    std::vector<Orbis::PropertyInfo> expected;
};

// Compares names, types and order together, so reordering, renaming or retyping a property fails
// here.
TEST(OrbisConfig, PropertiesInDeclarationOrder) {
    using T = Orbis::PropertyType;
    const std::vector<PropertyOrderCase> cases = {
        {"max",
         [] { return Orbis::MaxConfigureData().GetProperties(); },
         {{"SDKKey", T::Text},
          {"BannerAdUnitId", T::Text},
          {"InterstitialAdUnitId", T::Text},
          {"RewardedAdUnitId", T::Text},
          {"AndroidAdmobAppID", T::Text},
          {"IOSAdmobAppID", T::Text},
          {"UseBanner", T::Bool},
          {"BannerPosition", T::BannerPosition}}},
        {"second network",
         [] { return Orbis::IronSourceConfigureData().GetProperties(); },
         {{"AndroidKey", T::Text},
          {"IOSKey", T::Text},
          {"AndroidAdmobAppID", T::Text},
          {"IOSAdmobAppID", T::Text},
          {"UseBanner", T::Bool},
          {"BannerPosition", T::BannerPosition}}},
        {"analytics",
         [] { return Orbis::AppsFlyerConfigureData().GetProperties(); },
         {{"DevKey", T::Text}, {"IOSAppID", T::Text}, {"ApplyToPrefab", T::Bool}}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.get(), c.expected) << c.name;
}

// The fields are set by hand after loading, so the result does not depend on the shipped values.
TEST(OrbisConfig, PropertyValueByExactName) {
    Orbis::MaxConfigureData c;
    c.SDKKey = "k";
    c.UseBanner = false;
    c.BannerPosition = BannerPosition::Top;
    EXPECT_EQ(c.GetPropertyValue("SDKKey"), std::optional<PropertyValue>(std::string("k")));
    EXPECT_EQ(c.GetPropertyValue("UseBanner"), std::optional<PropertyValue>(false));
    EXPECT_EQ(c.GetPropertyValue("BannerPosition"), std::optional<PropertyValue>(BannerPosition::Top));
    EXPECT_FALSE(c.GetPropertyValue("sdkkey")) << "names are case-sensitive";
    EXPECT_FALSE(c.GetPropertyValue("DevKey")) << "another class's property";
    // An empty name is just another unknown one and gives no value.
    EXPECT_FALSE(c.GetPropertyValue(""));
    // An empty text reads as no value, unlike a false bool, which above still comes back as a
    // value.
    c.RewardedAdUnitId.reset();
    EXPECT_FALSE(c.GetPropertyValue("RewardedAdUnitId")) << "a text property holding none";
}

// ---------------------------------------------------------------- singleton and start-up

class Keeper : public Orbis::PersistentSingleton<Keeper> {
public:
    // Looks at the slot directly, since Instance() would create an object if the slot were empty
    // and so hide that fact.
    static bool Registered(const Keeper* k) { return _instance.Get() == k; }
    bool enabledFlag() const { return _enabled; }
};

TEST(OrbisSingleton, TheFirstStaysAndASecondDestroysItsObject) {
    test::TestWorld w;
    auto* first = w.Create("a")->AddComponent<Keeper>();
    auto* secondObject = w.Create("b");
    secondObject->AddComponent<Keeper>();
    // The reference turns empty once the object is destroyed, where the raw pointer would be left
    // dangling.
    eng::Ref<eng::GameObject> second(secondObject);
    EXPECT_TRUE(first->enabledFlag());
    // The duplicate's object is checked only after this frame, when its destruction has taken
    // effect.
    w.Step();
    EXPECT_FALSE(second) << "the duplicate's whole object is gone";
    EXPECT_EQ(Keeper::Instance(), first);
    // Being moved to this scene is what lets the first one outlive the load below.
    EXPECT_EQ(first->gameObject().scene()->name(), "DontDestroyOnLoad");
    w.engine.sceneBuilders["Next"] = [](std::string&) { return true; };
    ASSERT_TRUE(w.engine.LoadSceneNow("Next"));
    EXPECT_EQ(Keeper::Instance(), first) << "survives scene loads";
}

TEST(OrbisSingleton, InstanceCreatesItsObjectWhenNoneExists) {
    test::TestWorld w;
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gameObject().name(), "[PersistentSingleton-Keeper]");
    EXPECT_EQ(Keeper::Instance(), k);
    // Once destroyed, the slot reads empty and a new instance is made on demand.
    w.engine.Destroy(&k->gameObject());
    // Completes the destruction, so the next Instance() call finds the slot empty.
    w.Step();
    Keeper* again = Keeper::Instance();
    ASSERT_NE(again, nullptr);
    // Compared with the slot and not with the old pointer, because a new object may be given the
    // same address.
    EXPECT_TRUE(Keeper::Registered(again));
}

// Runs the start-up hook without a prepared scene, then loads Home to show that the same manager
// object carries on.
TEST(OrbisRunner, CreatesThePersistentAdsManager) {
    adstest::KitGuard guard;
    auto state = std::make_shared<adstest::ScriptedAds::State>();
    // Set before Run, because the manager created there takes its adapter from this factory.
    Orbis::Ads::AdsManager::adapterFactory = [state] { return std::make_unique<adstest::ScriptedAds>(state); };
    test::TestWorld w;
    Orbis::Runner::Run();
    eng::GameObject* go = w.engine.Find("[AdsManager]");
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(go->GetComponent<Orbis::Ads::AdsManager>(), Orbis::Ads::AdsManager::Instance());
    w.engine.sceneBuilders["Home"] = [](std::string&) { return true; };
    ASSERT_TRUE(w.engine.LoadSceneNow("Home"));
    w.Step();
    EXPECT_EQ(w.engine.Find("[AdsManager]"), go);
    // One initialisation in all: the scene load must neither create a second manager nor start the
    // first one again.
    EXPECT_EQ(state->Count("Init"), 1);
}

}  // namespace

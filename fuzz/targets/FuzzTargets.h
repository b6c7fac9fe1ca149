#pragma once
// Entry points of the fuzz targets. Each takes one input as the loader it exercises would
// see it; libFuzzer builds wrap one in LLVMFuzzerTestOneInput (fuzz/FuzzMain.cpp), and the
// test suite replays every kept crash input through them (tests/engine/FuzzRegressionTest.cpp).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

int SavedRecords(const uint8_t* data, size_t size);   // PlayerData and SettingData as stored
int SceneFile(const uint8_t* data, size_t size);      // a scene file
int PrefabFile(const uint8_t* data, size_t size);     // a prefab file, which may place itself
int SoundFile(const uint8_t* data, size_t size);      // a sound description
int RichText(const uint8_t* data, size_t size);       // text with colour and sprite tags
int AdNetworkFile(const uint8_t* data, size_t size);  // ad_network.json
int PressSchedule(const uint8_t* data, size_t size);  // the --press option

struct NamedTarget {
    const char* name;  // folder name under fuzz/regressions and fuzz/corpus
    Target run;
};
const std::vector<NamedTarget>& AllTargets();

}  // namespace fuzz

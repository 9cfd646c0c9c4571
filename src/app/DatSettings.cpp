#include "app/DatSettings.h"

#include <type_traits>

#include "core/BBuffer.h"
#include "core/Errors.h"

namespace kv {

namespace {

// The settings the block holds, with their defaults. They move to the global
// settings module when it exists; the field table below is what the reader
// and writer use either way.
struct BlockSettings {
    int32_t f1 = 32;
    bool f2 = false;
    std::array<int32_t, 8> f3{10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000};
    bool f4 = false;
    int32_t f6 = 150, f7 = 610, f8 = 50;
    bool f9 = false;
    int32_t f10 = 1000, f11 = 5, f12 = 1;
    bool f13 = true, f14 = true, f15 = true;
    int32_t f16 = 5;
    uint8_t f17 = 0;
    int32_t f18 = 10000;
    std::array<uint8_t, 8> f19{'1', '2', '3', '4', '5', '6', '7', '8'};
    uint8_t f20 = 5;
    bool f21 = true, f22 = true;
    uint8_t f23 = 1, f24 = 1, f25 = 1, f26 = 3, f27 = 0;
    int32_t f28 = 5, f29 = 5, f30 = 1000;
    uint8_t f31 = 0;
    float f32 = 0.2f, f33 = 0.2f;
    bool f34 = true, f35 = true, f36 = true, f37 = true, f38 = false, f39 = true;
    bool f40 = true, f41 = true, f42 = true, f43 = true, f44 = false, f45 = true;
    int32_t f46 = 0x02E0E0E0, f47 = 1000, f48 = 1000, f49 = 0, f50 = 0;
    std::string f51 = "Default";
    bool f52 = false;
    uint8_t f53 = 100, f54 = 7, f55 = 5, f56 = 1, f57 = 1;
    int32_t f58 = 10, f59 = 10;
    std::string f60 = "Default", f61 = "Default", f62 = "Default", f63 = "Default";
    uint8_t f64 = 0;
    bool f65 = false;
    uint8_t f66 = 2, f67 = 0;
    bool f68 = true, f69 = false, f70 = true, f71 = true;
    uint8_t f72 = 1;
    bool f73 = false;
    uint8_t f74 = 2;
    bool f75 = true, f76 = false, f77 = true;
    uint8_t f78 = 0;
    int32_t f79 = 10;
    uint8_t f80 = 1, f81 = 1;
    int32_t f82 = 10, f83 = 1, f84 = 5, f85 = -1;
    std::array<int32_t, 8> f86_93{0, 1, 2, 3, 4, 5, 6, 7};
    uint8_t f94 = 2, f95 = 0;
    bool f96 = false, f97 = false, f98 = false, f99 = false;
    int32_t f100 = 0, f101 = 0;
    bool f102 = false;
    uint8_t f103 = 1;
    bool f104 = false, f105 = true, f106 = false;
    int32_t f107 = 5000, f108 = 10000;
    bool f109 = true;
    int32_t f110 = 1, f111 = 5;
    uint8_t f112 = 6;
    bool f113 = true;
    int32_t f114 = 50;
    uint8_t f115 = 0;
    bool f116 = true;
    int32_t f117 = 0x02FFEEEE, f118 = 0x02DDFFFF;
};

BlockSettings gSettings;

std::vector<TSettingField> BuildFields()
{
    auto& g = gSettings;
    std::vector<TSettingField> f = {
        {1, &g.f1},   {2, &g.f2},   {3, std::span<int32_t, 8>(g.f3)}, {4, &g.f4}, {5, TEmbeddedSection{}},
        {6, &g.f6},   {7, &g.f7},   {8, &g.f8},   {9, &g.f9},   {10, &g.f10}, {11, &g.f11}, {12, &g.f12},
        {13, &g.f13}, {14, &g.f14}, {15, &g.f15}, {16, &g.f16}, {17, &g.f17}, {18, &g.f18},
        {19, std::span<uint8_t, 8>(g.f19)},
        {20, &g.f20}, {21, &g.f21}, {22, &g.f22}, {23, &g.f23}, {24, &g.f24}, {25, &g.f25}, {26, &g.f26},
        {27, &g.f27}, {28, &g.f28}, {29, &g.f29}, {30, &g.f30}, {31, &g.f31}, {32, &g.f32}, {33, &g.f33},
        {34, &g.f34}, {35, &g.f35}, {36, &g.f36}, {37, &g.f37}, {38, &g.f38}, {39, &g.f39}, {40, &g.f40},
        {41, &g.f41}, {42, &g.f42}, {43, &g.f43}, {44, &g.f44}, {45, &g.f45}, {46, &g.f46}, {47, &g.f47},
        {48, &g.f48}, {49, &g.f49}, {50, &g.f50}, {51, &g.f51, 40},
        {52, &g.f52}, {53, &g.f53}, {54, &g.f54}, {55, &g.f55}, {56, &g.f56}, {57, &g.f57}, {58, &g.f58},
        {59, &g.f59}, {60, &g.f60, 32}, {61, &g.f61, 32}, {62, &g.f62, 32}, {63, &g.f63, 32},
        {64, &g.f64}, {65, &g.f65}, {66, &g.f66}, {67, &g.f67}, {68, &g.f68}, {69, &g.f69}, {70, &g.f70},
        {71, &g.f71}, {72, &g.f72}, {73, &g.f73}, {74, &g.f74}, {75, &g.f75}, {76, &g.f76}, {77, &g.f77},
        {78, &g.f78}, {79, &g.f79}, {80, &g.f80}, {81, &g.f81}, {82, &g.f82}, {83, &g.f83}, {84, &g.f84},
        {85, &g.f85},
    };
    for (int i = 0; i < 8; ++i)
        f.push_back({86 + i, &g.f86_93[static_cast<size_t>(i)]});
    const std::vector<TSettingField> rest = {
        {94, &g.f94},   {95, &g.f95},   {96, &g.f96},   {97, &g.f97},   {98, &g.f98},   {99, &g.f99},
        {100, &g.f100}, {101, &g.f101}, {102, &g.f102}, {103, &g.f103}, {104, &g.f104}, {105, &g.f105},
        {106, &g.f106}, {107, &g.f107}, {108, &g.f108}, {109, &g.f109}, {110, &g.f110}, {111, &g.f111},
        {112, &g.f112}, {113, &g.f113}, {114, &g.f114}, {115, &g.f115}, {116, &g.f116}, {117, &g.f117},
        {118, &g.f118},
    };
    f.insert(f.end(), rest.begin(), rest.end());
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].Number != static_cast<int>(i) + 1)
            throw ERangeError("settings field table out of order at " + std::to_string(f[i].Number));
    return f;
}

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace

const std::vector<TSettingField>& SettingsBlockFields()
{
    static const std::vector<TSettingField> fields = BuildFields();
    return fields;
}

void WriteSettingField(TBBuffer& b, const TSettingField& field)
{
    std::visit(Overloaded{
                   [](TEmbeddedSection) {},
                   [&](int32_t* v) { b.WriteInteger(*v); },
                   [&](bool* v) { b.WriteBoolean(*v); },
                   [&](uint8_t* v) { b.WriteByte(*v); },
                   [&](float* v) { b.WriteSingle(*v); },
                   [&](std::string* v) { b.WriteString(*v, field.Capacity); },
                   [&](std::span<int32_t, 8> v) {
                       for (int32_t x : v)
                           b.WriteInteger(x);
                   },
                   [&](std::span<uint8_t, 8> v) {
                       for (uint8_t x : v)
                           b.WriteByte(x);
                   },
               },
               field.Target);
}

TSettingValue ReadSettingValue(TBBuffer& b, const TSettingField& field)
{
    return std::visit(Overloaded{
                          [](TEmbeddedSection) -> TSettingValue { return TEmbeddedSection{}; },
                          [&](int32_t*) -> TSettingValue { return b.ReadInteger(); },
                          [&](bool*) -> TSettingValue { return b.ReadBoolean(); },
                          [&](uint8_t*) -> TSettingValue { return b.ReadByte(); },
                          [&](float*) -> TSettingValue { return b.ReadSingle(); },
                          [&](std::string*) -> TSettingValue { return b.ReadString(field.Capacity); },
                          [&](std::span<int32_t, 8>) -> TSettingValue {
                              std::array<int32_t, 8> a{};
                              for (int32_t& x : a)
                                  x = b.ReadInteger();
                              return a;
                          },
                          [&](std::span<uint8_t, 8>) -> TSettingValue {
                              std::array<uint8_t, 8> a{};
                              for (uint8_t& x : a)
                                  x = b.ReadByte();
                              return a;
                          },
                      },
                      field.Target);
}

TSettingValue CurrentSettingValue(const TSettingField& field)
{
    return std::visit(Overloaded{
                          [](TEmbeddedSection) -> TSettingValue { return TEmbeddedSection{}; },
                          [](std::span<int32_t, 8> v) -> TSettingValue {
                              std::array<int32_t, 8> a{};
                              std::copy(v.begin(), v.end(), a.begin());
                              return a;
                          },
                          [](std::span<uint8_t, 8> v) -> TSettingValue {
                              std::array<uint8_t, 8> a{};
                              std::copy(v.begin(), v.end(), a.begin());
                              return a;
                          },
                          [](auto* v) -> TSettingValue { return *v; },
                      },
                      field.Target);
}

void ApplySettingValue(const TSettingField& field, const TSettingValue& value)
{
    std::visit(Overloaded{
                   [](TEmbeddedSection) {},
                   [&](std::span<int32_t, 8> v) {
                       const auto& a = std::get<std::array<int32_t, 8>>(value);
                       std::copy(a.begin(), a.end(), v.begin());
                   },
                   [&](std::span<uint8_t, 8> v) {
                       const auto& a = std::get<std::array<uint8_t, 8>>(value);
                       std::copy(a.begin(), a.end(), v.begin());
                   },
                   [&](auto* v) { *v = std::get<std::remove_pointer_t<decltype(v)>>(value); },
               },
               field.Target);
}

void ResetSettingsBlockDefaults()
{
    gSettings = BlockSettings{};
}

} // namespace kv

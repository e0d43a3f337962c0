/*
 * Keeps event values under string keys in a sorted map and hands them back as std::any. Add
 * refuses a repeated key and Get throws for an absent one, so StateOf returns a real bool or fails
 * with an exception. ToString passes the values one by one through ToJson, without their keys.
 */
#include "framework/DataContainer.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Mirel {
namespace {

// The pointer form of any_cast matches only the exact stored type and gives null otherwise, so a
// short or an unsigned long falls through to JSON null.
nlohmann::json ToJson(const std::any& v) {
    if (const auto* b = std::any_cast<bool>(&v)) return *b;
    if (const auto* i = std::any_cast<int>(&v)) return *i;
    if (const auto* l = std::any_cast<long>(&v)) return *l;
    if (const auto* ll = std::any_cast<long long>(&v)) return *ll;
    if (const auto* u = std::any_cast<unsigned>(&v)) return *u;
    if (const auto* f = std::any_cast<float>(&v)) return *f;
    if (const auto* d = std::any_cast<double>(&v)) return *d;
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    // A null pointer becomes JSON null, because building a string from it would be undefined.
    if (const auto* c = std::any_cast<const char*>(&v)) return *c ? nlohmann::json(*c) : nlohmann::json();
    return nullptr;
}

}  // namespace

DataContainer& DataContainer::Add(const std::string& key, std::any data) {
    if (datas.count(key)) throw std::invalid_argument("DataContainer: the key \"" + key + "\" is already present");
    datas.emplace(key, std::move(data));
    return *this;
}

const std::any& DataContainer::Get(const std::string& key) const {
    auto it = datas.find(key);
    if (it == datas.end()) throw std::out_of_range("DataContainer: no value under the key \"" + key + "\"");
    return it->second;
}

std::string DataContainer::ToString() const {
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, value] : datas) values.push_back(ToJson(value));
    return values.dump();
}

bool StateOf(const DataContainer& container) { return std::any_cast<bool>(container.Get(kStateKey)); }

}  // namespace Mirel

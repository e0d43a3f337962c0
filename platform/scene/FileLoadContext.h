#pragma once
// The load context of one data file: JSON pointers for messages, resources by path (their
// errors reported at the spot that named them), and no references to scene objects unless a
// subclass resolves them (the template loader does).
#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Prefab.h"

namespace platform {

class FileLoadContext : public LoadContext {
public:
    // `noReferences` is the message for a reference to a scene object in this kind of file.
    FileLoadContext(std::string file, std::string noReferences)
        : file_(std::move(file)), noReferences_(std::move(noReferences)) {}

    [[noreturn]] void Fail(const std::string& what) override;
    std::string Pointer() const override;
    void Push(std::string key) override { path_.push_back(std::move(key)); }
    void Pop() override { path_.pop_back(); }
    void DeferRef(const nlohmann::json&, const std::string&, std::function<std::string(Object*)>) override {
        Fail(noReferences_);
    }
    Prefab LoadPrefab(const std::string& path) override;
    Object* LoadAsset(const std::string& path, const std::string& wantType) override;

    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::string noReferences_;
    std::vector<std::string> path_;
};

}  // namespace platform

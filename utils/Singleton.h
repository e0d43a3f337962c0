#pragma once
// Base of scene components reached through one static Instance per type T (the type that
// derives from it): the first active T of the loaded scene, cached while it lives.

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"

namespace Mirel::Utils {

template <class T>
class Singleton : public platform::Component {
public:
    // The cached T while it lives; otherwise the first active T of Scene::Active(), cached, or
    // null when there is none (nothing is created; the next call searches again).
    static T* Instance() {
        if (m_ShuttingDown) {
            platform::Log::Warning("[Singleton] Instance '" + TypeDisplayName() + "' already destroyed. Returning null.");
            return nullptr;
        }
        if (m_Instance) return m_Instance.get();
        platform::Scene* scene = platform::Scene::Active();
        m_Instance = scene ? scene->FindFirstObjectOfType<T>() : nullptr;
        return m_Instance.get();
    }

    // No authored fields of its own; derived types may still list it as their base.
    static void Reflect(platform::TypeBuilder<Singleton>&) {}

private:
    // The registered name of T, or its C++ name.
    static std::string TypeDisplayName() {
        if (const platform::TypeInfo* info = platform::Registry::Global().Info<T>()) return info->name;
        return platform::ReadableTypeName<T>();
    }

    // Would silence Instance while the app shuts down; nothing sets it yet, so it stays false.
    static inline const bool m_ShuttingDown = false;
    // Reserved for a thread-safe Instance; Instance is main-thread only and does not take it.
    static inline std::mutex m_Lock;
    static inline platform::Ref<T> m_Instance;
};

}  // namespace Mirel::Utils

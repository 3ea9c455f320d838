#include "InstanceLifecycle15.h"

#include "CFreeFrameGLPlugin.h"
#include "GLEntryPoints15.h"
#include "InstanceSteps.h"
#include "PluginInfo15.h"

inline namespace ZM_BUILD_NAMESPACE
{

CFreeFrameGLPlugin* PrototypeInstance = nullptr;

namespace
{
// Pushes every listed default of the prototype into a new instance; false as
// soon as the instance refuses one.
bool PushDefaults(CFreeFrameGLPlugin& instance, const CFreeFrameGLPlugin& prototype)
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(prototype.GetNumParams()); ++i)
    {
        const uint64_t value = prototype.FindParamDefault(i);
        const int32_t result =
            prototype.FindParamType(i) == FF_TYPE_TEXT
                ? instance.SetTextParameter(i, reinterpret_cast<const char*>(static_cast<uintptr_t>(value)))
                : instance.SetFloatParameter(i, FloatFromBits(value));
        if (result == FF_FAIL)
            return false;
    }
    return true;
}

// Pushes the prototype's defaults into a new object, then looks up every entry point
// before any GL work of the instance (a context that cannot run the shaders is
// refused). Another thread's code 2 cannot delete the prototype meanwhile; if it
// came first, the prototype is made again.
bool PrepareInstance(CFreeFrameGLPlugin& object)
{
    return WithPrototypeFrom(PrototypeInstance, CurrentPluginInfo, false,
                             [&object](const CFreeFrameGLPlugin& prototype)
                             { return PushDefaults(object, prototype) && LoadGLEntryPoints15(); });
}
} // namespace

int32_t EnsurePrototype()
{
    return EnsurePrototypeFrom(PrototypeInstance, CurrentPluginInfo);
}

FFResult InstantiateGL(const FFGLViewport* viewport)
{
    return InstantiateForHost(PrototypeInstance, CurrentPluginInfo, viewport, PrepareInstance);
}

int32_t DeInstantiateGL(CFreeFrameGLPlugin* instance)
{
    return DeInstantiate(instance);
}

int32_t Deinitialise()
{
    return DeletePrototype(PrototypeInstance);
}

int32_t GetParamType(uint32_t index)
{
    return WithPrototypeFrom(PrototypeInstance, CurrentPluginInfo, FF_FAIL,
                             [index](const CFreeFrameGLPlugin& prototype) { return prototype.FindParamType(index); });
}

} // namespace ZM_BUILD_NAMESPACE

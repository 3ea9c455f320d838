#include "InstanceLifecycle.h"

#include "CFFGLPlugin.h"
#include "GLEntryPoints.h"
#include "InstanceSteps.h"
#include "PluginInfo.h"

inline namespace ZM_BUILD_NAMESPACE
{

CFFGLPlugin* PrototypeInstance = nullptr;
bool glLoadAttempted = false;
bool glLoadSucceeded = false;

namespace
{
// Hands every prototype default to the new object; false when the object refuses one.
bool PushDefaults(CFFGLPlugin& object, const CFFGLPlugin& prototype)
{
    for (uint32_t i = 0; i < prototype.GetNumParams(); ++i)
    {
        const ParamInfo* record = prototype.FindParam(static_cast<int32_t>(i));
        // Our plug-ins number their parameters without gaps; a gap has nothing to push.
        if (record == nullptr)
            continue;
        const int32_t result = IsTextParamType(record->type) ? object.SetTextParameter(i, record->defaultText.c_str())
                                                             : object.SetFloatParameter(i, record->defaultValue);
        if (result == FF_FAIL)
            return false;
    }
    return true;
}

// Resolves the GL entry points on the first call only; a failed load stays failed.
bool EnsureGLEntryPoints()
{
    if (!glLoadAttempted)
    {
        glLoadAttempted = true;
        if (LoadGLEntryPoints() == 0)
            return false;
        glLoadSucceeded = true;
    }
    return glLoadSucceeded;
}

// Hands the prototype's defaults to a new object, then resolves the GL entry points.
// Another thread's code 2 cannot delete the prototype meanwhile; if it came first,
// the prototype is made again.
bool PrepareInstance(CFFGLPlugin& object)
{
    return WithPrototypeFrom(PrototypeInstance, CurrentPluginInfo, false,
                             [&object](const CFFGLPlugin& prototype)
                             { return PushDefaults(object, prototype) && EnsureGLEntryPoints(); });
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

int32_t DeInstantiateGL(CFFGLPlugin* instance)
{
    return DeInstantiate(instance);
}

int32_t Deinitialise()
{
    return DeletePrototype(PrototypeInstance);
}

bool IsTextParamType(int32_t type)
{
    return type == FF_TYPE_TEXT || type == FF_TYPE_FILE;
}

int32_t GetParamType(uint32_t index)
{
    return WithPrototypeFrom(PrototypeInstance, CurrentPluginInfo, FF_FAIL,
                             [index](const CFFGLPlugin& prototype) { return ParamTypeOf(prototype, index); });
}

int32_t ParamTypeOf(const CFFGLPlugin& object, uint32_t index)
{
    const ParamInfo* record = object.FindParam(static_cast<int32_t>(index));
    return record != nullptr ? record->type : FF_FAIL;
}

} // namespace ZM_BUILD_NAMESPACE

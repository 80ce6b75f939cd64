/*
 * Looks up the factory functions of d2d1.dll and dwrite.dll at run time and keeps one factory of
 * each kind in a single static record. EnsureFactories fills the record; the getters and
 * CreateOwnD2DFactory test its created flag and give out nothing until both factories exist.
 */
#include "editor/core/drawing/Direct2DFactory.h"

#include <memory>

#include "library/system/DllFunction.h"
#include "library/text/SystemHelpers.h"

namespace
{
typedef HRESULT(WINAPI * CreateD2DFactory)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);

// Writes *factory on success only, so a null the caller put there stays null after a failure.
HRESULT CreateSingleThreadedFactory(const DllFunction_CL& library, ID2D1Factory** factory)
{
    auto create = reinterpret_cast<CreateD2DFactory>(library.GetProc("D2D1CreateFactory"));
    if (!create)
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    void* made = nullptr;
    const HRESULT hr = create(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr, &made);
    if (SUCCEEDED(hr))
        *factory = static_cast<ID2D1Factory*>(made);
    return hr;
}

// Made on first use (thread-safe local static) and released at exit; the libraries stay
// loaded until the factories are gone.
struct FactoryRecord
{
    ~FactoryRecord()
    {
        ReleaseComObject(dwrite);
        ReleaseComObject(d2d);
    }

    // A failure keeps what is already made: if Direct2D succeeds and DirectWrite fails, the next
    // call skips d2d and tries DirectWrite alone.
    HRESULT Ensure()
    {
        if (created)
            return S_OK;
        if (!d2dLibrary)
        {
            d2dLibrary.reset(new DllFunction_CL(L"d2d1.dll"));
            dwriteLibrary.reset(new DllFunction_CL(L"dwrite.dll"));
        }
        if (!d2d)
        {
            const HRESULT hr = CreateSingleThreadedFactory(*d2dLibrary, &d2d);
            if (FAILED(hr))
                return hr;
        }
        if (!dwrite)
        {
            typedef HRESULT(WINAPI * CreateDWrite)(DWRITE_FACTORY_TYPE, REFIID, IUnknown**);
            auto create = reinterpret_cast<CreateDWrite>(dwriteLibrary->GetProc("DWriteCreateFactory"));
            if (!create)
                return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
            IUnknown* factory = nullptr;
            const HRESULT hr = create(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory), &factory);
            if (FAILED(hr))
                return hr;
            // The cast holds because the interface asked for was IDWriteFactory, although it comes
            // back typed as IUnknown.
            dwrite = static_cast<IDWriteFactory*>(factory);
        }
        created = 1;
        return S_OK;
    }

    // Declared first, so the factories are released before the libraries go.
    std::unique_ptr<DllFunction_CL> d2dLibrary;
    std::unique_ptr<DllFunction_CL> dwriteLibrary;
    ID2D1Factory* d2d = nullptr;
    IDWriteFactory* dwrite = nullptr;
    int32_t created = 0;
};

FactoryRecord& Record()
{
    static FactoryRecord record;
    return record;
}
}

HRESULT EnsureFactories()
{
    return Record().Ensure();
}

// Tests created rather than d2d, which can already be set while the DirectWrite step has failed.
ID2D1Factory* GetD2DFactory()
{
    return Record().created ? Record().d2d : nullptr;
}

IDWriteFactory* GetDWriteFactory()
{
    return Record().created ? Record().dwrite : nullptr;
}

HRESULT CreateOwnD2DFactory(ID2D1Factory** factory)
{
    *factory = nullptr;
    // The flag also guarantees that d2dLibrary, dereferenced below, is set.
    if (!Record().created)
        return E_UNEXPECTED;
    return CreateSingleThreadedFactory(*Record().d2dLibrary, factory);
}

int32_t IsDirect2DAvailable()
{
    // Checked first, so that an older system does not even try to load the libraries.
    if (!IsClientWindows6OrLater(0))
        return 0;
    return SUCCEEDED(EnsureFactories()) && GetD2DFactory() && GetDWriteFactory() ? 1 : 0;
}

/*
 * Stands between a browser control and its host's client site to answer one ambient property
 * itself, the download control flags. The client site calls go straight to the host, as do
 * requests for interfaces not implemented here. Other property calls go to the host's IDispatch if
 * it has one. The object is reference counted and holds its host until its own last reference is
 * released.
 */
#include "library/browser/BrowserAmbientSite.h"

#include <mshtmdid.h>

// The count starts at 1 for the creator, who must release that reference.
BrowserControl_CL::AmbientSite_CL::AmbientSite_CL(IOleClientSite* hostSite)
    : m_references(1), m_hostSite(hostSite), m_hostAmbient(nullptr)
{
    m_hostSite->AddRef();
    // A host without IDispatch is accepted; the download flags are then the one property this site
    // can answer.
    if (FAILED(m_hostSite->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_hostAmbient))))
        m_hostAmbient = nullptr;
}

BrowserControl_CL::AmbientSite_CL::~AmbientSite_CL()
{
    if (m_hostAmbient)
        m_hostAmbient->Release();
    m_hostSite->Release();
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // IUnknown is reachable through both interfaces, so it is always returned through the same one
    // to give callers a single pointer to compare.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IDispatch)
        *object = static_cast<IDispatch*>(this);
    else
        // In-place activation and the rest stay with the host that owns the window.
        return m_hostSite->QueryInterface(iid, object);
    // Counts only the pointers to this object. For a forwarded interface the host has already
    // counted its own.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) BrowserControl_CL::AmbientSite_CL::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) BrowserControl_CL::AmbientSite_CL::Release()
{
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    // Uses the local value because the object, and m_references with it, may be deleted by now.
    return static_cast<ULONG>(left);
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::SaveObject()
{
    return m_hostSite->SaveObject();
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::GetMoniker(DWORD assign, DWORD which, IMoniker** moniker)
{
    return m_hostSite->GetMoniker(assign, which, moniker);
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::GetContainer(IOleContainer** container)
{
    return m_hostSite->GetContainer(container);
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::ShowObject()
{
    return m_hostSite->ShowObject();
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::OnShowWindow(BOOL show)
{
    return m_hostSite->OnShowWindow(show);
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::RequestNewObjectLayout()
{
    return m_hostSite->RequestNewObjectLayout();
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                                              DISPID* ids)
{
    // Names are resolved by the host because Invoke passes those ids on to it.
    if (m_hostAmbient)
        return m_hostAmbient->GetIDsOfNames(iid, names, count, locale, ids);
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP BrowserControl_CL::AmbientSite_CL::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                                       UINT* argumentError)
{
    if (id == DISPID_AMBIENT_DLCONTROL)
    {
        // The flags are a bit mask, so a call that combines method and property get is answered
        // too, while a pure put is refused.
        if (!(flags & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (!result)
            return E_POINTER;
        // The caller's VARIANT may hold arbitrary bytes, so it is initialised rather than cleared,
        // which could free a garbage pointer.
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = BROWSER_DOWNLOAD_FLAGS;
        return S_OK;
    }
    if (m_hostAmbient)
        return m_hostAmbient->Invoke(id, iid, locale, flags, params, result, exception, argumentError);
    return DISP_E_MEMBERNOTFOUND;
}

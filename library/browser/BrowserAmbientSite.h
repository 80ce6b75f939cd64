#pragma once
// The hosted browser's client site: stands in front of the site the ATL host gave the
// control, answers the ambient download-control property with BROWSER_DOWNLOAD_FLAGS and
// hands every other call and interface to the host's site.
#include <windows.h>
#include <ole2.h>

#include "library/browser/BrowserControl.h"

class BrowserControl_CL::AmbientSite_CL final : public IOleClientSite, public IDispatch
{
public:
    // Holds a reference to the host's site; starts with one reference of its own.
    explicit AmbientSite_CL(IOleClientSite* hostSite);
    AmbientSite_CL(const AmbientSite_CL&) = delete;
    AmbientSite_CL& operator=(const AmbientSite_CL&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleClientSite
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override;
    // IDispatch: the ambient properties
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    ~AmbientSite_CL();

    LONG m_references;
    IOleClientSite* m_hostSite;
    IDispatch* m_hostAmbient; // the host's ambient properties, when it has them
};

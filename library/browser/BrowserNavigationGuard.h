#pragma once
// Listens to the hosted browser's events and keeps it on the page the program asked for:
// a navigation is let through only to that page or to a page, style sheet or picture file
// below its folder; new windows and file downloads are always refused.
#include <windows.h>
#include <oaidl.h>

#include <string>

#include "library/browser/BrowserControl.h"

class BrowserControl_CL::NavigationGuard_CL final : public IDispatch
{
public:
    // Starts with one reference of its own and nothing allowed.
    NavigationGuard_CL();
    NavigationGuard_CL(const NavigationGuard_CL&) = delete;
    NavigationGuard_CL& operator=(const NavigationGuard_CL&) = delete;

    // The page the program shows next (a file path or an address).
    void SetRequested(const std::wstring& address);
    // Whether the browser may go to the address (as the browser gives it: a file: URL, a
    // path or any other address).
    bool IsAllowed(const std::wstring& address) const;
    // The file path an address names: a file: URL decoded, or an absolute path as it
    // stands; empty for anything else.
    static std::wstring LocalPathOf(const std::wstring& address);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch: the browser's events
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    ~NavigationGuard_CL() = default;
    void OnBeforeNavigate(DISPPARAMS* params);

    LONG m_references;
    std::wstring m_requested;
    std::wstring m_folder; // the requested page's folder; empty when it is no local file
};

#include "library/net/InetHttp.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "library/log/LogFile.h"

namespace
{
// Bytes of the buffer the Content-Length header is read into.
constexpr DWORD LENGTH_TEXT_BYTES = 256;
}

void LogInternetError(const wchar_t* call)
{
    const DWORD error = GetLastError();
    const HRESULT result = HRESULT_FROM_WIN32(error);
    const std::wstring text = GetSystemErrorText(static_cast<DWORD>(result));
    WriteLog(g_LogFile, L"%ls()エラー = 0x%08x : %ls", call, static_cast<unsigned>(result), text.c_str());
}

InetHttp_CL::~InetHttp_CL()
{
    // Children first: closing a parent handle leaves its children unusable.
    CloseRequest();
    if (m_connection)
        InternetCloseHandle(m_connection);
    if (m_session)
        InternetCloseHandle(m_session);
    FreeBody();
}

void InetHttp_CL::SetSession(HINTERNET session)
{
    if (m_session && m_session != session)
        InternetCloseHandle(m_session);
    m_session = session;
    ApplyTimeouts(m_session);
}

void InetHttp_CL::DetachSession()
{
    m_session = nullptr;
    m_connection = nullptr;
    m_request = nullptr;
}

void InetHttp_CL::SetTimeouts(DWORD connectMs, DWORD receiveMs)
{
    m_connectTimeoutMs = connectMs;
    m_receiveTimeoutMs = receiveMs;
    ApplyTimeouts(m_session);
}

void InetHttp_CL::ApplyTimeouts(HINTERNET handle) const
{
    // Set on every handle: whether a child inherits its parent's time-outs differs
    // between WinINet versions.
    if (!handle)
        return;
    if (m_connectTimeoutMs)
    {
        DWORD value = m_connectTimeoutMs;
        InternetSetOptionW(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &value, sizeof(value));
    }
    if (m_receiveTimeoutMs)
    {
        DWORD value = m_receiveTimeoutMs;
        InternetSetOptionW(handle, INTERNET_OPTION_SEND_TIMEOUT, &value, sizeof(value));
        InternetSetOptionW(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &value, sizeof(value));
    }
}

void InetHttp_CL::CloseRequest()
{
    if (m_request)
        InternetCloseHandle(m_request);
    m_request = nullptr;
}

void InetHttp_CL::FreeBody()
{
    if (m_body)
        GlobalFree(m_body);
    m_body = nullptr;
}

bool InetHttp_CL::AllocateBody(size_t bytes)
{
    m_body = static_cast<char*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes));
    if (!m_body)
        LogInternetError(L"GlobalAlloc");
    return m_body != nullptr;
}

HINTERNET InetHttp_CL::Connect(const wchar_t* host, INTERNET_PORT port)
{
    CloseRequest();
    if (m_connection)
        InternetCloseHandle(m_connection);
    m_connection = InternetConnectW(m_session, host, port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!m_connection)
    {
        LogInternetError(L"InternetConnect");
        return nullptr;
    }
    ApplyTimeouts(m_connection);
    return m_connection;
}

bool InetHttp_CL::Get(const wchar_t* path)
{
    m_status = 0;
    m_contentLength = -1;
    CloseRequest();
    // A redirect is handed to the caller as the answer it is: followed by WinINet itself,
    // one server could keep a single call sending requests without end (one that redirects
    // to itself), and a caller that has given the call up cannot stop it.
    m_request = HttpOpenRequestW(m_connection, L"GET", path, nullptr, nullptr, nullptr,
                                 INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
    if (!m_request)
    {
        LogInternetError(L"HttpOpenRequest");
        return false;
    }
    ApplyTimeouts(m_request);
    if (!HttpSendRequestW(m_request, nullptr, 0, nullptr, 0))
    {
        LogInternetError(L"HttpSendRequest");
        return false;
    }

    DWORD status = 0;
    DWORD size = sizeof(status);
    if (HttpQueryInfoW(m_request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        m_status = status;

    wchar_t lengthText[LENGTH_TEXT_BYTES / sizeof(wchar_t)] = {};
    size = sizeof(lengthText) - sizeof(wchar_t);
    if (HttpQueryInfoW(m_request, HTTP_QUERY_CONTENT_LENGTH, lengthText, &size, nullptr))
        m_contentLength = static_cast<int32_t>(wcstol(lengthText, nullptr, 10));
    return true;
}

int32_t InetHttp_CL::ReadBody(int32_t bytes)
{
    FreeBody();
    if (!m_request)
        return 0;
    return bytes == -1 ? ReadAll() : ReadFixed(bytes);
}

int32_t InetHttp_CL::ReadAll()
{
    std::string gathered;
    std::string piece(INET_READ_PIECE, '\0');
    for (;;)
    {
        DWORD read = 0;
        if (!InternetReadFile(m_request, &piece[0], INET_READ_PIECE, &read))
        {
            LogInternetError(L"InternetReadFile");
            return 0;
        }
        if (read == 0)
            break;
        if (gathered.size() + read > static_cast<size_t>(m_bodyLimit))
        {
            WriteLog(g_LogFile, L"HTTPの応答が大きすぎます。上限 = %d", m_bodyLimit);
            return 0;
        }
        gathered.append(piece, 0, read);
    }
    if (!AllocateBody(gathered.size() + 1))
        return 0;
    gathered.copy(m_body, gathered.size());
    return static_cast<int32_t>(gathered.size());
}

int32_t InetHttp_CL::ReadFixed(int32_t bytes)
{
    // The buffer holds Content-Length + 1 bytes: a request it cannot hold is refused.
    if (bytes < 0 || m_contentLength < 0 || bytes > m_contentLength || m_contentLength > m_bodyLimit)
    {
        WriteLog(g_LogFile, L"HTTPの応答を読めません。Content-Length = %d, 要求 = %d, 上限 = %d", m_contentLength, bytes,
                 m_bodyLimit);
        return 0;
    }
    if (!AllocateBody(static_cast<size_t>(m_contentLength) + 1))
        return 0;
    // Only what has arrived is read each time: a synchronous read of more waits for all of
    // it, however slowly it comes, while this returns between pieces, where a caller that
    // closed the handles from another thread ends it.
    DWORD total = 0;
    while (total < static_cast<DWORD>(bytes))
    {
        DWORD arrived = 0;
        if (!InternetQueryDataAvailable(m_request, &arrived, 0, 0))
        {
            LogInternetError(L"InternetQueryDataAvailable");
            FreeBody();
            return 0;
        }
        if (arrived == 0)
            break;
        DWORD read = 0;
        const DWORD wanted = std::min(arrived, static_cast<DWORD>(bytes) - total);
        if (!InternetReadFile(m_request, m_body + total, wanted, &read))
        {
            LogInternetError(L"InternetReadFile");
            FreeBody();
            return 0;
        }
        if (read == 0)
            break;
        total += read;
    }
    m_body[m_contentLength] = '\0';
    return static_cast<int32_t>(total);
}

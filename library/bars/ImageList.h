#pragma once
// An image list that is either owned (destroyed with the object) or borrowed from someone
// else, such as a toolbar.
#include <windows.h>
#include <commctrl.h>

class ImageList_CL
{
public:
    ImageList_CL() = default;
    ImageList_CL(HIMAGELIST images, bool shared) : m_shared(shared ? 1 : 0), m_images(images) {}
    ImageList_CL(const ImageList_CL&) = delete;
    ImageList_CL& operator=(const ImageList_CL&) = delete;
    virtual ~ImageList_CL();

    // Takes another list, destroying an owned one first.
    void Reset(HIMAGELIST images, bool shared);
    HIMAGELIST Handle() const { return m_images; }
    bool IsShared() const { return m_shared != 0; }

private:
    int m_shared = 0;
    HIMAGELIST m_images = nullptr;
};

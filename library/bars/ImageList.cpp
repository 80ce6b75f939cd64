/*
 * Destroys an owned image list when another replaces it or the object dies; setting the same
 * handle again keeps it alive.
 */
#include "library/bars/ImageList.h"

ImageList_CL::~ImageList_CL()
{
    Reset(nullptr, false);
}

void ImageList_CL::Reset(HIMAGELIST images, bool shared)
{
    if (m_images && !m_shared && m_images != images)
        ImageList_Destroy(m_images);
    m_images = images;
    m_shared = shared ? 1 : 0;
}

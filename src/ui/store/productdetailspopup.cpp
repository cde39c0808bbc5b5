/*
 * Lays out a product's details and fills them on request. setProduct() only stores the product;
 * the fields change when fillProductInfo() runs, so a caller sets first and fills afterwards. The
 * Close button just emits closeRequested, which leaves the closing to whoever listens.
 */
#include "ui/store/productdetailspopup.h"

#include "ui/store/storeviewparts.h"
#include "widgets/controlhelpers.h"
#include "widgets/imageview.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::storeui {

ProductDetailsPopup::ProductDetailsPopup(server::ImageLoader& images, QWidget* parent)
    : StorePopup(parent), m_images(images), m_picture(new widgets::ImageView), m_name(productHeading()), m_price(new QLabel),
      m_details(productDescription()), m_close(new QPushButton(QStringLiteral("Close")))
{
    givePictureWay(m_picture, kPictureSize, m_details);
    widgets::usePlainText({m_name, m_price, m_details});
    QFont heading = m_name->font();
    heading.setPointSize(15);
    heading.setBold(true);
    m_name->setFont(heading);
    auto* layout = panelLayout();
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_name);
    layout->addWidget(m_price);
    layout->addWidget(m_details, 1);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    setDefaultButton(m_close);
    setEscapeButton(m_close);
    connect(m_close, &QPushButton::clicked, this, &ProductDetailsPopup::closeRequested);
}

void ProductDetailsPopup::fillProductInfo()
{
    // The qualifier is needed: the bare name would find this method instead of the shared
    // function. A missing product is passed as an empty one, so nothing of the previous product
    // stays.
    storeui::fillProductInfo({m_name, m_details, m_price, m_picture}, m_product.value_or(store::Product{}), kPictureSize,
                             m_images);
}

}  // namespace velmora::storeui

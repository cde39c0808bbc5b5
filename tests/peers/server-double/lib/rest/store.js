'use strict';
// The points store of the user's enterprise.
const { requireUser, text } = require('./session');

function install(ctx) {
  const app = ctx.apps.base;
  const state = () => ctx.state;
  const enterprise = (id) => ctx.records.enterpriseById(state(), id);
  const wallet = (user) => state().wallets[user._id] || { availablePoints: 0, spentPoints: 0 };
  // A product as answered: `enterprise` is the id here, unlike orders and wallets.
  const product = (p, user) => {
    const { countries, ...shown } = p;
    return user ? { ...shown, canPurchase: wallet(user).availablePoints >= p.price } : shown;
  };
  const order = (o) => {
    const p = state().products.find((x) => x._id === o.product);
    const { user, ...shown } = o;
    return { ...shown, enterprise: { ...enterprise(o.enterprise) }, product: p ? product(p) : null };
  };
  const walletRecord = (user) => ({ ...wallet(user), user: { _id: user._id, id: user._id, email: user.email, fullname: user.fullname },
    enterprise: { ...enterprise(user.enterprise) } });
  const userEnterprise = (user, id, res) => {
    if (!user.enterprise || user.enterprise !== id) {
      res.json({ success: false, message: 'Enterprise not found.' });
      return false;
    }
    return true;
  };

  app.get('/get-products-country/:enterpriseId/:country', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (!user || !userEnterprise(user, req.params.enterpriseId, res)) return;
    const country = req.params.country;
    const products = state().products.filter((p) => p.enterprise === req.params.enterpriseId
      && (country === 'All' || p.countries.includes(country)));
    res.json({ success: true, message: '', data: { products: products.map((p) => product(p, user)) }, type: 'products' });
  });

  app.post('/orders-list', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (!user || !userEnterprise(user, text((req.body || {}).enterpriseID), res)) return;
    const orders = state().orders.filter((o) => o.user === user._id).map(order);
    res.json({ success: true, orders, message: '' });
  });

  // The wallet, bare; `user` and `enterprise` are objects.
  app.post('/get-user-wallet', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (!user) return;
    const body = req.body || {};
    if (body.user !== user._id || !user.enterprise || body.enterprise !== user.enterprise) {
      res.json({ success: false, message: 'Wallet not found.' });
      return;
    }
    res.json(walletRecord(user));
  });

  // Each request deducts once; two identical requests make two orders.
  app.post('/purchase-product', (req, res) => {
    const user = requireUser(ctx, req, res);
    if (!user) return;
    const body = req.body || {};
    const p = state().products.find((x) => x._id === body.product && x.enterprise === user.enterprise);
    if (body.user !== user._id || !p) { res.json({ success: false, message: 'Product not found.' }); return; }
    const points = wallet(user);
    if (points.availablePoints < p.price) { res.json({ success: false, message: 'Not enough points.' }); return; }
    state().wallets[user._id] = { availablePoints: points.availablePoints - p.price, spentPoints: points.spentPoints + p.price };
    const id = ctx.newId('order');
    const n = state().counters.order;
    const created = { _id: id, id, orderNumber: `ORD-${String(n).padStart(4, '0')}`, createdAt: ctx.clock.iso(),
      affiliateLink: `https://shop.example.test/p${p._id.slice(-1)}`, couponCode: `CODE-${String(n).padStart(4, '0')}`,
      pointsSpent: p.price, status: true, user: user._id, enterprise: p.enterprise, product: p._id };
    state().orders.push(created);
    res.json({ success: true, message: 'Product purchased.', order: order(created), calculatedWallet: walletRecord(user) });
  });
}

module.exports = { name: 'store', install };

// Component base of the signer and verifier, with the small component model it needs: an owner
// that destroys what it owns, and notices sent to interested components when one is destroyed.
#pragma once

#include <vector>

namespace esocial::engine {

enum class TBcOperation { opInsert, opRemove };

class TBcComponent {
public:
    explicit TBcComponent(TBcComponent* owner = nullptr);
    virtual ~TBcComponent();
    TBcComponent(const TBcComponent&) = delete;
    TBcComponent& operator=(const TBcComponent&) = delete;

    TBcComponent* Owner() const { return owner_; }
    // `other` is told (Notification with opRemove) when this component is destroyed.
    void FreeNotification(TBcComponent* other);
    void RemoveFreeNotification(TBcComponent* other);
    bool Destroying() const { return destroying_; }

protected:
    virtual void Notification(TBcComponent* component, TBcOperation operation);

private:
    void Unlink(TBcComponent* other);
    TBcComponent* owner_;
    std::vector<TBcComponent*> owned_;
    std::vector<TBcComponent*> notified_;  // both directions: we tell them, they tell us
    bool destroying_ = false;
};

// Holds a crypto provider manager it does not own; the reference is cleared when that
// component is destroyed.
class TBcXMLProcessor : public TBcComponent {
public:
    explicit TBcXMLProcessor(TBcComponent* owner = nullptr) : TBcComponent(owner) {}
    TBcComponent* CryptoProviderManager() const { return cryptoProviderManager_; }
    void SetCryptoProviderManager(TBcComponent* manager);

protected:
    void Notification(TBcComponent* component, TBcOperation operation) override;

private:
    TBcComponent* cryptoProviderManager_ = nullptr;
};

}  // namespace esocial::engine
